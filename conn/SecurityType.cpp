#include "conn/SecurityType.h"

#include <utility>

#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"

namespace veskl {

namespace {

const char* const APPL_SPECIFIC_VALUE = "ApplSpecific";
const char* const SECURITY_NONE_VALUE = "SecurityNone";
const char* const SSL_VALUE = "SSL";

}  // namespace

const std::string SecurityType::CLASS = "veskl::SecurityType";
const SecurityType SecurityType::APPL_SPECIFIC(APPL_SPECIFIC_VALUE);
const SecurityType SecurityType::SECURITY_NONE(SECURITY_NONE_VALUE);
const SecurityType SecurityType::SSL(SSL_VALUE);

SecurityType::SecurityType(std::string value) : value(std::move(value)) {}

const std::map<std::string, const SecurityType*>& SecurityType::table_() {
  static const std::map<std::string, const SecurityType*> table{
      {APPL_SPECIFIC_VALUE, &APPL_SPECIFIC},
      {SECURITY_NONE_VALUE, &SECURITY_NONE},
      {SSL_VALUE, &SSL},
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
