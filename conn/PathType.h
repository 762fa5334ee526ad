// The kind of a connectivity path: a direct LAN connection, a customer-supplied HTTP proxy or
// an HTTP proxy scoped to one service provider. The three static instances are the registered
// ones; a PathType built at run time, and every copy, is a plain value that is not registered.
// The registry never changes after it is made, so any number of threads may use the class
// without a lock.
#pragma once

#include <map>
#include <string>

namespace veskl {

class PathType {
 public:
  explicit PathType(std::string value);

  std::string getValue() const { return value; }

  // A copy of the registered instance of the value; an unknown value (case counts) throws
  // GenParameterError without a trace line.
  static PathType fromValue(std::string value);
  static PathType fromString(std::string text);

  static const PathType CustomerSuppliedHTTPProxy_;
  static const PathType DirectLANConnect_;
  static const PathType SPScopedHTTPProxy_;

 private:
  // Made on first use and already holding the three instances (their addresses are fixed before
  // they are constructed), so a lookup from another file's load-time code finds them too.
  static const std::map<std::string, const PathType*>& table_();

  std::string value;
};

bool operator==(const PathType& a, const PathType& b);
bool operator!=(const PathType& a, const PathType& b);

}  // namespace veskl
