#include "common/VeskFailure.h"

#include <sstream>

namespace vesktest {

std::optional<veskl::VeskMessage> veskFailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const veskl::VeskException& e) {
    return e.getVeskMessage();
  }
  return std::nullopt;
}

veskl::VeskMessage failureOf(const std::function<void()>& call) {
  std::optional<veskl::VeskMessage> message = veskFailureOf(call);
  if (message) return *message;
  ADD_FAILURE() << "no VeskException";
  return veskl::VeskMessage(0, "");
}

::testing::AssertionResult veskFailureMatches(const char* callText, const char*, const char*,
                                              const std::function<void()>& call, int id,
                                              const ::testing::Matcher<const std::string&>& text) {
  const std::optional<veskl::VeskMessage> message = veskFailureOf(call);
  if (!message) return ::testing::AssertionFailure() << callText << " threw no VeskException";
  std::ostringstream wanted;
  text.DescribeTo(&wanted);
  if (message->getIdAsInt() != id || !text.Matches(message->getText()))
    return ::testing::AssertionFailure() << callText << " threw " << message->toString() << " (id "
                                         << message->getIdAsInt() << "), wanted id " << id << " and a text that "
                                         << wanted.str();
  return ::testing::AssertionSuccess();
}

std::optional<veskl::SystemContextMessage> systemContextFailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const veskl::SystemContextException& e) {
    return e.getDefinedMessage();
  }
  return std::nullopt;
}

::testing::AssertionResult systemContextFailureMatches(const char* callText, const char*, const char*,
                                                       const std::function<void()>& call,
                                                       const std::string& messageId,
                                                       const ::testing::Matcher<const std::string&>& text) {
  const std::optional<veskl::SystemContextMessage> message = systemContextFailureOf(call);
  if (!message) return ::testing::AssertionFailure() << callText << " threw no SystemContextException";
  std::ostringstream wanted;
  text.DescribeTo(&wanted);
  if (message->getMessageId() != messageId || !text.Matches(message->getMessageText()))
    return ::testing::AssertionFailure() << callText << " threw " << message->getMessageId() << ": "
                                         << message->getMessageText() << ", wanted " << messageId
                                         << " and a text that " << wanted.str();
  return ::testing::AssertionSuccess();
}

}  // namespace vesktest
