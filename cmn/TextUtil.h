// Small text helpers shared inside the library; byte-wise, no locale.
#pragma once

#include <cctype>
#include <string>

namespace veskl {

inline bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

inline std::string toLowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace veskl
