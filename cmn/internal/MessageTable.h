// The lookup of the library's message tables: rows of key and text, filled at load time and
// only read afterwards, so any number of threads may look up at once.
#pragma once

#include <iterator>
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

// The system-context texts: their own table, and the first rows of the library's table.
inline constexpr std::pair<const char*, const char*> SYSTEM_CONTEXT_TEXTS[] = {
    {"SystemContext.GenericFailed", "Generic failure: %s"},
    {"SystemContext.StaticInitFailed", "Static initialization of class %s failed."},
    {"SystemContext.MethodNotSupported", "Method %s not supported by class %s."},
    {"SystemContext.MethodNotValid", "Method %s currently is not valid on object of class %s."},
    {"SystemContext.MethodNoAccess", "A security error occurred while accessing method %s on class %s."},
    {"SystemContext.MethodInvokeFailed", "Method %s on class %s could not be completed successfully."},
    {"SystemContext.MethodIllegalParm", "Parameter number %s with value of %s on method %s of class %s is not valid."},
    {"SystemContext.ValueNotFound", "Cannot retrieve value for %s."},
    {"SystemContext.NullPointer", "Parameter %s contained a null value when a non-null value was expected."},
    {"SystemContext.FileNotFound", "File %s, or a directory in the file path, could not be found."},
};

// Rows of the texts, then of more.
template <std::size_t N>
MessageRows messageRows(const std::pair<const char*, const char*> (&texts)[N], MessageRows more = {}) {
  MessageRows rows(std::begin(texts), std::end(texts));
  rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  return rows;
}

}  // namespace veskl
