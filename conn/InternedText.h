// Texts kept for the life of the process, one copy per distinct text, for values that hold a
// plain pointer to their text (so that they stay trivially copyable and can be constants).
// Any number of threads may call it.
#pragma once

#include <string>

namespace veskl {

// The kept copy of text; it is never freed or changed.
const std::string& internText(const std::string& text);

}  // namespace veskl
