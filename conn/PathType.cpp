#include "conn/PathType.h"

#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"

namespace veskl {

const PathType PathType::CustomerSuppliedHTTPProxy_(Literal(), "CustomerSuppliedHTTPProxy");
const PathType PathType::DirectLANConnect_(Literal(), "DirectLANConnect");
const PathType PathType::SPScopedHTTPProxy_(Literal(), "SPScopedHTTPProxy");

namespace {

// Texts of run-time values, never removed, so that every copy's pointer stays valid.
const std::string& intern(const std::string& value) {
  static std::mutex lock;
  static std::set<std::string> texts;
  const std::lock_guard<std::mutex> hold(lock);
  return *texts.insert(value).first;
}

}  // namespace

PathType::PathType(const std::string& value) {
  const std::string& text = intern(value);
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
