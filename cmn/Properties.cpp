#include "cmn/Properties.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "cmn/TextUtil.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/FileForReading.h"
#include "cmn/internal/FileReplacement.h"
#include "cmn/internal/WriteFailure.h"

namespace veskl {
namespace {

const char* const BLANKS = " \t\r\n\f";

[[noreturn]] void throwSystemError(int error) { throw std::invalid_argument(std::strerror(error)); }

bool isPlainAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && static_cast<unsigned char>(c) < 0x80; });
}

bool endsKey(char c) {
  switch (c) {
    case ':':
    case '=':
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\f':
      return true;
    default:
      return false;
  }
}

// A byte that unescaping leaves as it is.
bool isPlainLoadByte(char c) {
  return c > 0 && static_cast<unsigned char>(c) < 0x80 && c != '\\' && c != '\r' && c != '\n';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char unescaped(char c) {
  switch (c) {
    case 't':
      return '\t';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 'f':
      return '\f';
    default:
      return c;
  }
}

// A code point that UTF-16 escapes can carry. The converter also takes longer forms, up to
// 0x7FFFFFFF, which would be written as a broken pair and read back as nothing.
bool isUnicode(wchar_t c) { return static_cast<unsigned long>(c) <= 0x10FFFF; }

// Raw bytes above 0x7F: kept as UTF-8 when they form it, else read as Latin-1.
void appendRawBytes(std::wstring& out, std::string& pending) {
  if (pending.empty()) return;
  const std::wstring decoded = UTF8ToWString(pending);
  if (!decoded.empty() && std::all_of(decoded.begin(), decoded.end(), isUnicode)) {
    out += decoded;
  } else {
    for (const char c : pending) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  pending.clear();
}

// A high surrogate escape followed by a low one stands for one character above U+FFFF.
std::wstring joinSurrogatePairs(const std::wstring& in) {
  std::wstring out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto high = static_cast<unsigned long>(in[i]);
    const auto low = i + 1 < in.size() ? static_cast<unsigned long>(in[i + 1]) : 0UL;
    if (high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
      out += static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
      ++i;
    } else {
      out += in[i];
    }
  }
  return out;
}

// The file that save replaces: the target of a symbolic link, so that the link stays.
std::string replacementTarget(const std::string& fileName) {
  struct stat info {};
  if (lstat(fileName.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return fileName;
  char resolved[PATH_MAX];
  if (realpath(fileName.c_str(), resolved) == nullptr) return fileName;
  return resolved;
}

}  // namespace

const char Properties::hexDigit[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

Properties::Properties() = default;

Properties::Properties(const char* file) { load(file); }

int Properties::load(const char* file) {
  fileName = file;
  readProperties();
  return 0;
}

void Properties::save() {
  if (modified) writeProperties();
}

bool Properties::hasProperty(std::string key) const {
  const auto found = values.find(key);
  return found != values.end() && !found->second.empty();
}

std::string Properties::getProperty(std::string key) const {
  const auto found = values.find(key);
  return found == values.end() ? std::string() : found->second;
}

void Properties::setProperty(std::string key, std::string value) {
  put(std::move(key), std::move(value));
  modified = true;
}

void Properties::removeProperty(std::string key) {
  if (hasProperty(key)) eraseProperty(key);
}

bool Properties::eraseProperty(const std::string& key) {
  if (values.erase(key) == 0) return false;
  keyOrder.erase(std::find(keyOrder.begin(), keyOrder.end(), key));
  modified = true;
  return true;
}

// The keys of a prefix are one range of the map; the ordered list is compacted in one pass.
std::size_t Properties::erasePrefixed(const std::string& prefix) {
  const auto first = values.lower_bound(prefix);
  auto last = first;
  while (last != values.end() && startsWith(last->first, prefix)) ++last;
  const auto count = static_cast<std::size_t>(std::distance(first, last));
  if (count == 0) return 0;
  values.erase(first, last);
  keyOrder.erase(std::remove_if(keyOrder.begin(), keyOrder.end(),
                                [&prefix](const std::string& key) { return startsWith(key, prefix); }),
                 keyOrder.end());
  modified = true;
  return count;
}

void Properties::put(std::string key, std::string value) {
  const auto place = values.lower_bound(key);
  if (place != values.end() && place->first == key) {
    place->second = std::move(value);
    return;
  }
  keyOrder.push_back(key);
  values.emplace_hint(place, std::move(key), std::move(value));
}

void Properties::readProperties() {
  // One descriptor, opened without waiting: a FIFO in place of the file is refused, not waited on.
  const UniqueFd file = openFileForReading(fileName);
  if (!file.isOpen()) throwSystemError(errno);
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A read error would otherwise pass as the end of the file, and a later save would drop the rest.
    if (got < 0) throwSystemError(errno);
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  for (std::string_view rest(text); !rest.empty();) {
    const std::size_t end = rest.find('\n');
    parseLine(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

void Properties::parseLine(std::string_view line) {
  line = line.substr(0, line.find('\0'));
  const std::size_t start = line.find_first_not_of("\r\t\n\f");
  if (start == std::string_view::npos || line[start] == '#' || line[start] == '!') return;
  std::size_t end = start;
  while (end < line.size() && !endsKey(line[end])) end += line[end] == '\\' ? 2 : 1;
  end = std::min(end, line.size());
  std::size_t pos = std::min(line.find_first_not_of(BLANKS, end), line.size());
  if (pos < line.size() && (line[pos] == ':' || line[pos] == '=')) ++pos;
  pos = std::min(line.find_first_not_of(BLANKS, pos), line.size());
  const std::size_t last = line.find_last_not_of(BLANKS);
  const std::string_view value =
      last == std::string_view::npos || last < pos ? std::string_view() : line.substr(pos, last - pos + 1);
  put(convertLoadString(line.substr(start, end - start)), convertLoadString(value));
}

std::string Properties::convertLoadString(std::string_view text) {
  if (std::all_of(text.begin(), text.end(), isPlainLoadByte)) return std::string(text);
  std::wstring wide;
  std::string pending;
  const auto appendByte = [&](char c) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      pending += c;
      return;
    }
    appendRawBytes(wide, pending);
    wide += static_cast<wchar_t>(c);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') continue;
    if (c != '\\') {
      appendByte(c);
      continue;
    }
    if (++i == text.size()) break;
    const char next = text[i];
    if (next != 'u') {
      appendByte(unescaped(next));
      continue;
    }
    unsigned long code = 0;
    for (int digit = 0; digit < 4; ++digit) {
      const int value = ++i < text.size() ? hexValue(text[i]) : -1;
      code = value < 0 ? 0 : code * 16 + value;
    }
    i = std::min(i, text.size());
    appendRawBytes(wide, pending);
    wide += static_cast<wchar_t>(code);
  }
  appendRawBytes(wide, pending);
  wide = joinSurrogatePairs(wide);
  return WStringToUTF8(wide.substr(0, wide.find(L'\0')));
}

std::string Properties::convertSaveString(const std::string& text, bool escapeAllSpaces) {
  std::string out;
  out.reserve(text.size());
  if (isPlainAscii(text)) {
    for (std::size_t i = 0; i < text.size(); ++i)
      appendEscaped(out, static_cast<unsigned char>(text[i]), i, escapeAllSpaces);
    return out;
  }
  // The format has no form for these: refuse them rather than write them lost.
  const std::wstring wide = UTF8ToWString(text);
  if (wide.empty() || text.find('\0') != std::string::npos || !std::all_of(wide.begin(), wide.end(), isUnicode))
    throw std::invalid_argument("a key or value is not valid UTF-8 or holds a NUL");
  for (std::size_t i = 0; i < wide.size(); ++i)
    appendEscaped(out, static_cast<unsigned long>(wide[i]), i, escapeAllSpaces);
  return out;
}

void Properties::appendEscaped(std::string& out, unsigned long code, std::size_t index, bool escapeAllSpaces) {
  const auto appendEscape = [&out](unsigned long unit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += toHex(static_cast<int>(unit >> shift));
  };
  switch (code) {
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\\':
      out += "\\\\";
      return;
    case ' ':
      out += index == 0 || escapeAllSpaces ? "\\ " : " ";
      return;
    default:
      break;
  }
  // In a key these would end it or make the line a comment.
  if (escapeAllSpaces && (code == '=' || code == ':' || code == '#' || code == '!')) {
    out += '\\';
    out += static_cast<char>(code);
  } else if (code >= 0x20 && code <= 0x7E) {
    out += static_cast<char>(code);
  } else if (code > 0xFFFF) {
    appendEscape(0xD800 + ((code - 0x10000) >> 10));
    appendEscape(0xDC00 + ((code - 0x10000) & 0x3FF));
  } else {
    appendEscape(code);
  }
}

void Properties::writeProperties() {
  // The map holds the keys in ascending byte order already: that is the sorted key order.
  std::vector<std::string> sorted;
  sorted.reserve(values.size());
  std::string content;
  for (const auto& [key, value] : values) {
    sorted.push_back(key);
    content += convertSaveString(key, true);
    content += " = ";
    content += convertSaveString(value, false);
    content += '\n';
  }
  const std::string target = replacementTarget(fileName);
  // What a save killed part way left of this file.
  removeAbandonedFiles(freshPrefixOf(target));
  FileReplacement replacement(target);
  if (const int error = replacement.open(true)) throwSystemError(error);
  replacement.write(content);
  int error = replacement.finish();
  if (error == 0) error = replacement.commit();
  if (error != 0) throw WriteFailure("Writing " + fileName + " failed: " + std::strerror(error));
  keyOrder = std::move(sorted);
  modified = false;
}

}  // namespace veskl
