// Small text helpers shared inside the library; byte-wise, no locale.
#pragma once

#include <cctype>
#include <string>

namespace veskl {

inline bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

inline bool endsWith(const std::string& text, const std::string& ending) {
  return ending.size() <= text.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

inline std::string toLowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// English day and month abbreviations, whatever the process locale says: tm_wday and tm_mon
// index them.
inline constexpr const char* DAY_NAMES[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline constexpr const char* MONTH_NAMES[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace veskl
