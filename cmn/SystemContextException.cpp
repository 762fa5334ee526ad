#include "cmn/SystemContextException.h"

namespace veskl {

SystemContextException::SystemContextException(const SystemContextMessage& message) : definedMessage(message) {}

SystemContextException::SystemContextException(const SystemContextMessage& message, const SystemContextParms& parms)
    : definedMessage(message.getMessageId()) {
  definedMessage.setMessageText(message.getMessageText(parms));
}

SystemContextException::SystemContextException(const std::string& text)
    : definedMessage(SystemContextMessage::GENERIC_FAILED.getMessageId()) {
  definedMessage.setMessageText(text);
}

bool SystemContextException::containsMessageText(const std::string& text) const {
  return definedMessage.getMessageText().find(text) != std::string::npos;
}

}  // namespace veskl
