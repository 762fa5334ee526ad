// The security a caller asks for when it opens a path. Callers pass a pointer to one of the
// three static instances, and the library tells them apart by that address, never by value.
// The instances are initialised as constants, before any load-time code of any file runs; the
// registry holds exactly them and never changes, so any number of threads may use the class
// without a lock. A SecurityType built at run time is not registered; its text is kept for the
// life of the process.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT SecurityType {
 public:
  explicit SecurityType(const std::string& value);

  std::string getValue() const { return std::string(value, length); }
  std::string toString() const { return getValue(); }

  // The registered instance itself; an unknown value (case counts) writes a SEVERE line and
  // throws GenParameterError "value is " + value.
  static const SecurityType* fromValue(std::string value);
  static const SecurityType* fromString(std::string text);

  static const std::string CLASS;
  static const SecurityType APPL_SPECIFIC;
  static const SecurityType SECURITY_NONE;
  static const SecurityType SSL;

 private:
  struct Literal {};
  template <std::size_t N>
  constexpr SecurityType(Literal, const char (&literal)[N]) : value(literal), length(N - 1) {}

  static const std::map<std::string, const SecurityType*>& table_();

  // A literal, or a text interned for the life of the process.
  const char* value;
  std::size_t length;
};

}  // namespace veskl
