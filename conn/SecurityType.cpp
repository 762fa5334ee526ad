#include "conn/SecurityType.h"

#include <mutex>
#include <set>
#include <utility>

#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"

namespace veskl {

const std::string SecurityType::CLASS = "veskl::SecurityType";
const SecurityType SecurityType::APPL_SPECIFIC(Literal(), "ApplSpecific");
const SecurityType SecurityType::SECURITY_NONE(Literal(), "SecurityNone");
const SecurityType SecurityType::SSL(Literal(), "SSL");

namespace {

// Texts of run-time values, never removed.
const std::string& intern(const std::string& value) {
  static std::mutex lock;
  static std::set<std::string> texts;
  const std::lock_guard<std::mutex> hold(lock);
  return *texts.insert(value).first;
}

}  // namespace

SecurityType::SecurityType(const std::string& value) {
  const std::string& text = intern(value);
  this->value = text.data();
  length = text.size();
}

const std::map<std::string, const SecurityType*>& SecurityType::table_() {
  static const std::map<std::string, const SecurityType*> table{
      {APPL_SPECIFIC.getValue(), &APPL_SPECIFIC},
      {SECURITY_NONE.getValue(), &SECURITY_NONE},
      {SSL.getValue(), &SSL},
  };
  return table;
}

const SecurityType* SecurityType::fromValue(std::string value) {
  const auto& table = table_();
  const auto found = table.find(value);
  if (found != table.end()) return found->second;
  const VeskException failure(VeskMessage::GenParameterError, "value is " + value);
  VESK_TRACE(SEVERE, CLASS, "fromValue()", "Unrecognized SecurityTypevalue.", &failure);
  throw failure;
}

const SecurityType* SecurityType::fromString(std::string text) { return fromValue(std::move(text)); }

}  // namespace veskl
