// The security a caller asks for when it opens a path. Callers pass a pointer to one of the
// three static instances, and the library tells them apart by that address, never by value.
// The registry holds exactly those instances and never changes, so any number of threads may
// use the class without a lock.
#pragma once

#include <map>
#include <string>

namespace veskl {

class SecurityType {
 public:
  explicit SecurityType(std::string value);

  std::string getValue() const { return value; }
  std::string toString() const { return value; }

  // The registered instance itself; an unknown value (case counts) writes a SEVERE line and
  // throws GenParameterError "value is " + value.
  static const SecurityType* fromValue(std::string value);
  static const SecurityType* fromString(std::string text);

  static const std::string CLASS;
  static const SecurityType APPL_SPECIFIC;
  static const SecurityType SECURITY_NONE;
  static const SecurityType SSL;

 private:
  // Made on first use and already holding the three instances, whatever the order in which
  // the files' load-time initialisers run.
  static const std::map<std::string, const SecurityType*>& table_();

  std::string value;
};

}  // namespace veskl
