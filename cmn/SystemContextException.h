// The exception of the system-context classes. what() stays the standard one; read the text
// through getDefinedMessage().getMessageText().
#pragma once

#include <exception>
#include <string>

#include "cmn/SystemContextMessage.h"
#include "cmn/SystemContextParms.h"
#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT SystemContextException : public std::exception {
 public:
  // Keeps the message's id and text as they are.
  explicit SystemContextException(const SystemContextMessage& message);
  // Keeps the id; the text is the message's table text filled from parms.
  SystemContextException(const SystemContextMessage& message, const SystemContextParms& parms);
  // The id of GENERIC_FAILED with text unchanged.
  explicit SystemContextException(const std::string& text);
  ~SystemContextException() override = default;

  SystemContextMessage getDefinedMessage() const { return definedMessage; }
  void setDefinedMessage(const SystemContextMessage& message) { definedMessage = message; }
  bool containsMessageText(const std::string& text) const;

 private:
  SystemContextMessage definedMessage;
};

}  // namespace veskl
