#include "conn/PathType.h"

#include <cstring>
#include <utility>

#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "conn/InternedText.h"

namespace veskl {

const PathType PathType::CustomerSuppliedHTTPProxy_(Literal(), "CustomerSuppliedHTTPProxy");
const PathType PathType::DirectLANConnect_(Literal(), "DirectLANConnect");
const PathType PathType::SPScopedHTTPProxy_(Literal(), "SPScopedHTTPProxy");

PathType::PathType(const std::string& value) {
  const std::string& text = internText(value);
  this->value = text.data();
  length = text.size();
}

const std::map<std::string, const PathType*>& PathType::table_() {
  static const std::map<std::string, const PathType*> table{
      {CustomerSuppliedHTTPProxy_.getValue(), &CustomerSuppliedHTTPProxy_},
      {DirectLANConnect_.getValue(), &DirectLANConnect_},
      {SPScopedHTTPProxy_.getValue(), &SPScopedHTTPProxy_},
  };
  return table;
}

PathType PathType::fromValue(std::string value) {
  const auto& table = table_();
  const auto found = table.find(value);
  if (found == table.end())
    throw VeskException(VeskMessage::GenParameterError, VeskMessage::getString(VeskMessage::GenParameterError));
  return *found->second;
}

PathType PathType::fromString(std::string text) { return fromValue(std::move(text)); }

bool operator==(const PathType& a, const PathType& b) {
  return a.length == b.length && std::memcmp(a.value, b.value, a.length) == 0;
}

bool operator!=(const PathType& a, const PathType& b) { return !(a == b); }

}  // namespace veskl
