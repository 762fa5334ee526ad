// The lookup of the library's message tables: rows of key and text, filled at load time and
// only read afterwards, so any number of threads may look up at once.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace veskl {

using MessageRows = std::vector<std::pair<std::string, std::string>>;

// The text of the first row whose key equals key exactly; fallback when none does.
inline const std::string& findMessage(const MessageRows& rows, const std::string& key, const std::string& fallback) {
  for (const auto& row : rows)
    if (row.first == key) return row.second;
  return fallback;
}

}  // namespace veskl
