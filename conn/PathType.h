// The kind of a connectivity path: a direct LAN connection, a customer-supplied HTTP proxy or
// an HTTP proxy scoped to one service provider. The three static instances are the registered
// ones and are initialised as constants, before any load-time code of any file runs, so they
// and their registry can be used from such code too. A PathType built at run time, and every
// copy, is a plain value that is not registered; its text is kept for the life of the process.
// The registry never changes, so any number of threads may use the class without a lock.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT PathType {
 public:
  explicit PathType(const std::string& value);

  std::string getValue() const { return std::string(value, length); }

  // A copy of the registered instance of the value; an unknown value (case counts) throws
  // GenParameterError without a trace line.
  static PathType fromValue(std::string value);
  static PathType fromString(std::string text);

  static const PathType CustomerSuppliedHTTPProxy_;
  static const PathType DirectLANConnect_;
  static const PathType SPScopedHTTPProxy_;

 private:
  friend VESK_EXPORT bool operator==(const PathType& a, const PathType& b);

  struct Literal {};
  template <std::size_t N>
  constexpr PathType(Literal, const char (&literal)[N]) : value(literal), length(N - 1) {}

  static const std::map<std::string, const PathType*>& table_();

  // A literal, or a text interned for the life of the process: copies stay trivial and the
  // static instances need no constructor to run.
  const char* value;
  std::size_t length;
};

VESK_EXPORT bool operator==(const PathType& a, const PathType& b);
VESK_EXPORT bool operator!=(const PathType& a, const PathType& b);

}  // namespace veskl
