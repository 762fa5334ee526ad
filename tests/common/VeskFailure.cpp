/*
 * Runs a call, catches one kind of exception and hands its message back as an optional, which the
 * assertion functions then compare with the wanted id and text. Both exception families share
 * caughtMessage for catching and matches for judging and wording, so they differ only in how the
 * id becomes a string.
 */
#include "common/VeskFailure.h"

#include <sstream>

namespace vesktest {
namespace {

// The message of the Exception call throws, read with message; none when it returns.
template <typename Exception, typename Message>
std::optional<Message> caughtMessage(const std::function<void()>& call, Message (Exception::*message)() const) {
  try {
    call();
  } catch (const Exception& e) {
    // The getter comes in as a member pointer, because the two exception classes name theirs
    // differently. The message is returned by value, since e ends with the handler.
    return (e.*message)();
  }
  return std::nullopt;
}

// Success when an exception of the kind was thrown with the wanted id and a matching text.
::testing::AssertionResult matches(const char* callText, const char* kind, bool thrown, const std::string& gotId,
                                   const std::string& gotText, const std::string& wantedId,
                                   const ::testing::Matcher<const std::string&>& text) {
  // Has to come first: without an exception gotId and gotText are just empty fillers and could
  // match an empty expectation.
  if (!thrown) return ::testing::AssertionFailure() << callText << " threw no " << kind;
  if (gotId == wantedId && text.Matches(gotText)) return ::testing::AssertionSuccess();
  std::ostringstream wanted;
  // The matcher describes itself as a verb phrase, so the failure reads like "and a text that
  // starts with ...".
  text.DescribeTo(&wanted);
  return ::testing::AssertionFailure() << callText << " threw " << gotId << ": " << gotText << ", wanted " << wantedId
                                       << " and a text that " << wanted.str();
}

}  // namespace

std::optional<veskl::VeskMessage> veskFailureOf(const std::function<void()>& call) {
  return caughtMessage(call, &veskl::VeskException::getVeskMessage);
}

veskl::VeskMessage failureOf(const std::function<void()>& call) {
  std::optional<veskl::VeskMessage> message = veskFailureOf(call);
  if (message) return *message;
  // ADD_FAILURE marks the test as failed but lets it run on, so the caller still needs a message
  // to work with.
  ADD_FAILURE() << "no VeskException";
  return veskl::VeskMessage(0, "");
}

::testing::AssertionResult veskFailureMatches(const char* callText, const char*, const char*,
                                              const std::function<void()>& call, int id,
                                              const ::testing::Matcher<const std::string&>& text) {
  const std::optional<veskl::VeskMessage> message = veskFailureOf(call);
  // The wanted and the thrown id pass through the same function, so equal numbers give equal
  // strings, and a failure shows name and number of both.
  const auto idText = [](int value) {
    return veskl::VeskMessage::convertIdToString(value) + " (" + std::to_string(value) + ")";
  };
  // Each access to the message is guarded, as the arguments are evaluated before matches looks at
  // thrown.
  return matches(callText, "VeskException", message.has_value(), message ? idText(message->getIdAsInt()) : "",
                 message ? message->getText() : "", idText(id), text);
}

std::optional<veskl::SystemContextMessage> systemContextFailureOf(const std::function<void()>& call) {
  return caughtMessage(call, &veskl::SystemContextException::getDefinedMessage);
}

::testing::AssertionResult systemContextFailureMatches(const char* callText, const char*, const char*,
                                                       const std::function<void()>& call, const std::string& messageId,
                                                       const ::testing::Matcher<const std::string&>& text) {
  // The ids of this family are strings already and are compared as they are.
  const std::optional<veskl::SystemContextMessage> message = systemContextFailureOf(call);
  return matches(callText, "SystemContextException", message.has_value(), message ? message->getMessageId() : "",
                 message ? message->getMessageText() : "", messageId, text);
}

}  // namespace vesktest
