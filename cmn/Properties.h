// One property file in memory: key=value lines with backslash escapes, read from and written
// back to a text file. Texts in memory are UTF-8; the writer produces printable ASCII only.
// No lock of its own: an object is used by one thread at a time; two objects may read one file.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT Properties {
 public:
  Properties();
  // Reads file; std::invalid_argument when it cannot be opened.
  explicit Properties(const char* file);

  // Reads file over the current set (keys present take the file's values); returns 0.
  int load(const char* file);
  // When modified, replaces the file with the sorted set through a temporary file beside it;
  // std::invalid_argument on any failure, leaving the old file and the set as they were (a
  // write that failed names the file and the system's cause).
  void save();

  // Present with a non-empty value.
  bool hasProperty(std::string key) const;
  std::string getProperty(std::string key) const;
  void setProperty(std::string key, std::string value);
  // Only a key with a non-empty value is removed.
  void removeProperty(std::string key);
  // Removes the key whatever its value; true when it was there.
  bool eraseProperty(const std::string& key);
  // The keys in the order they were added, sorted after a save.
  std::vector<std::string> getAllProp() const { return keyOrder; }

  static char getDelimeter() { return '='; }
  static char getComment() { return '#'; }
  static char toHex(int n) { return hexDigit[n & 15]; }

 private:
  // The provider operations of Config work on the sorted keys.
  friend class Config;

  // Removes every key that begins with prefix, whatever its value; returns how many went.
  std::size_t erasePrefixed(const std::string& prefix);
  // The keys with their values in ascending byte order of the keys.
  const std::map<std::string, std::string>& sortedProperties() const { return values; }

  void readProperties();
  void writeProperties();
  void parseLine(std::string_view line);
  void put(std::string key, std::string value);
  static std::string convertLoadString(std::string_view text);
  static std::string convertSaveString(const std::string& text, bool escapeAllSpaces);
  // Appends one character (its code point) as the writer escapes it at that index of its text.
  static void appendEscaped(std::string& out, unsigned long code, std::size_t index, bool escapeAllSpaces);

  static const char hexDigit[16];

  std::string fileName;
  bool modified = false;
  std::map<std::string, std::string> values;
  std::vector<std::string> keyOrder;
};

}  // namespace veskl
