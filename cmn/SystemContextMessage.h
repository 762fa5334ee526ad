// A system-context message: an id such as "SystemContext.ValueNotFound" and its text.
// A copyable value; the ten statics are made at load and only read afterwards.
#pragma once

#include <string>

#include "cmn/SystemContextParms.h"
#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT SystemContextMessage {
 public:
  SystemContextMessage() = default;
  // The text starts out equal to the id.
  explicit SystemContextMessage(std::string id);
  SystemContextMessage(const SystemContextMessage&) = default;
  SystemContextMessage& operator=(const SystemContextMessage&) = default;
  virtual ~SystemContextMessage() = default;

  std::string getMessageId() const { return messageId; }
  // The id when the text is empty.
  std::string getMessageText() const { return messageText.empty() ? messageId : messageText; }
  void setMessageText(std::string text);
  std::string getReplacePattern() const { return "%s"; }
  // The table text of this id with its "%s" places filled from parms, left to right.
  std::string getMessageText(const SystemContextParms& parms) const;

  static const SystemContextMessage GENERIC_FAILED;
  static const SystemContextMessage STATIC_INIT_FAILED;
  static const SystemContextMessage METHOD_NOTSUPPORTED;
  static const SystemContextMessage METHOD_NOTVALID;
  static const SystemContextMessage METHOD_NOACCESS;
  static const SystemContextMessage METHOD_INVOKEFAIL;
  static const SystemContextMessage METHOD_ILLEGAL_PARM;
  static const SystemContextMessage VALUE_NOTFOUND;
  static const SystemContextMessage NULL_POINTER;
  static const SystemContextMessage FILE_NOT_FOUND;

 private:
  std::string messageId;
  std::string messageText;
};

}  // namespace veskl
