#include "conn/SecurityType.h"

#include <utility>

#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "conn/InternedText.h"

namespace veskl {

const std::string SecurityType::CLASS = "veskl::SecurityType";
const SecurityType SecurityType::APPL_SPECIFIC(Literal(), "ApplSpecific");
const SecurityType SecurityType::SECURITY_NONE(Literal(), "SecurityNone");
const SecurityType SecurityType::SSL(Literal(), "SSL");

SecurityType::SecurityType(const std::string& value) {
  const std::string& text = internText(value);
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
