#include "conn/PathType.h"

#include <utility>

#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"

namespace veskl {

namespace {

const char* const CUSTOMER_SUPPLIED = "CustomerSuppliedHTTPProxy";
const char* const DIRECT_LAN = "DirectLANConnect";
const char* const SP_SCOPED = "SPScopedHTTPProxy";

}  // namespace

const PathType PathType::CustomerSuppliedHTTPProxy_(CUSTOMER_SUPPLIED);
const PathType PathType::DirectLANConnect_(DIRECT_LAN);
const PathType PathType::SPScopedHTTPProxy_(SP_SCOPED);

PathType::PathType(std::string value) : value(std::move(value)) {}

const std::map<std::string, const PathType*>& PathType::table_() {
  static const std::map<std::string, const PathType*> table{
      {CUSTOMER_SUPPLIED, &CustomerSuppliedHTTPProxy_},
      {DIRECT_LAN, &DirectLANConnect_},
      {SP_SCOPED, &SPScopedHTTPProxy_},
  };
  return table;
}

PathType PathType::fromValue(std::string value) {
  const auto& table = table_();
  const auto found = table.find(value);
  if (found == table.end())
    throw VeskException(VeskMessage::GenParameterError, VeskMessage::getString(VeskMessage::GenParameterError));
  // Built from the key, which equals the instance's value, so that a lookup during load time
  // never reads an instance not constructed yet.
  return PathType(found->first);
}

PathType PathType::fromString(std::string text) { return fromValue(std::move(text)); }

bool operator==(const PathType& a, const PathType& b) { return a.getValue() == b.getValue(); }

bool operator!=(const PathType& a, const PathType& b) { return !(a == b); }

}  // namespace veskl
