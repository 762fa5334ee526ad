#include "cmn/SystemContextMessage.h"

#include <utility>

#include "cmn/SystemContextMessageBundle.h"

namespace veskl {

const SystemContextMessage SystemContextMessage::GENERIC_FAILED("SystemContext.GenericFailed");
const SystemContextMessage SystemContextMessage::STATIC_INIT_FAILED("SystemContext.StaticInitFailed");
const SystemContextMessage SystemContextMessage::METHOD_NOTSUPPORTED("SystemContext.MethodNotSupported");
const SystemContextMessage SystemContextMessage::METHOD_NOTVALID("SystemContext.MethodNotValid");
const SystemContextMessage SystemContextMessage::METHOD_NOACCESS("SystemContext.MethodNoAccess");
const SystemContextMessage SystemContextMessage::METHOD_INVOKEFAIL("SystemContext.MethodInvokeFailed");
const SystemContextMessage SystemContextMessage::METHOD_ILLEGAL_PARM("SystemContext.MethodIllegalParm");
const SystemContextMessage SystemContextMessage::VALUE_NOTFOUND("SystemContext.ValueNotFound");
const SystemContextMessage SystemContextMessage::NULL_POINTER("SystemContext.NullPointer");
const SystemContextMessage SystemContextMessage::FILE_NOT_FOUND("SystemContext.FileNotFound");

SystemContextMessage::SystemContextMessage(std::string id) : messageId(id), messageText(std::move(id)) {}

void SystemContextMessage::setMessageText(std::string text) { messageText = std::move(text); }

// Each search starts at the beginning, so a "%s" inside a parameter is filled by the next one.
std::string SystemContextMessage::getMessageText(const SystemContextParms& parms) const {
  std::string text = SystemContextMessageBundle::getMessageResource(messageId);
  for (const std::string& parm : parms.GetParms()) {
    const std::string::size_type place = text.find("%s");
    if (place == std::string::npos) break;
    text.replace(place, 2, parm);
  }
  return text;
}

}  // namespace veskl
