// The forms in which a secret can leak into a text: in the clear, in base64 (also at the other
// two byte alignments inside a longer encoded text) and, with a user id, as the base64 of
// "user:secret" that a Basic authorisation header carries.
#pragma once

#include <string>

namespace vesktest {

// Standard base64 with "=" padding, independent of the library's own encoder.
std::string base64(const std::string& bytes);

// How text holds the secret ("in the clear", "in base64", ...); "" when it holds none of its
// forms. An empty secret is in every text.
std::string secretFormIn(const std::string& text, const std::string& secret, const std::string& userId = "");

}  // namespace vesktest
