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

// text with the user information of every URL in it ("user:token@" before a host) replaced
// by "***@". writeTrace applies it to every trace line, so that credentials in a URL never
// reach one.
inline std::string maskUrlUserInfo(const std::string& text) {
  static const std::string SCHEME_END = "://";
  std::string masked;
  std::size_t done = 0;
  for (std::size_t scheme = text.find(SCHEME_END); scheme != std::string::npos; scheme = text.find(SCHEME_END, done)) {
    const std::size_t start = scheme + SCHEME_END.size();
    std::size_t end = start;
    while (end < text.size() && text[end] != '/' && text[end] != '?' && text[end] != '#' &&
           static_cast<unsigned char>(text[end]) > ' ')
      ++end;
    const std::size_t at = end > start ? text.rfind('@', end - 1) : std::string::npos;
    if (at != std::string::npos && at >= start) {
      masked.append(text, done, start - done).append("***");
      done = at;
    }
    masked.append(text, done, end - done);
    done = end;
  }
  return masked.append(text, done, std::string::npos);
}

inline std::string toLowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether url names the https scheme, written in any case: the one test of whether a URL,
// a redirect's above all, keeps TLS.
inline bool isHttpsUrl(const std::string& url) { return toLowerAscii(url.substr(0, 8)) == "https://"; }

// English day and month abbreviations, whatever the process locale says: tm_wday and tm_mon
// index them.
inline constexpr const char* DAY_NAMES[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
inline constexpr const char* MONTH_NAMES[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace veskl
