// The exception a call throws, for tests of failures. EXPECT_VESK_FAILURE(call, id, text)
// checks that the statement call throws a VeskException of that id whose text is text (a
// string, or a gmock matcher such as testing::StartsWith); further detail streams in with <<.
// EXPECT_SYSTEM_CONTEXT_FAILURE(call, messageId, text) does the same for the system context's
// exception.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "cmn/SystemContextException.h"
#include "cmn/VeskException.h"

namespace vesktest {

// The message of the VeskException call throws; none when it returns. Other exceptions pass on.
std::optional<veskl::VeskMessage> veskFailureOf(const std::function<void()>& call);
// As veskFailureOf, and a test failure with the message (0, "") when call throws nothing.
veskl::VeskMessage failureOf(const std::function<void()>& call);

::testing::AssertionResult veskFailureMatches(const char* callText, const char* idText, const char* textText,
                                              const std::function<void()>& call, int id,
                                              const ::testing::Matcher<const std::string&>& text);

// The defined message of the SystemContextException call throws; none when it returns.
std::optional<veskl::SystemContextMessage> systemContextFailureOf(const std::function<void()>& call);

::testing::AssertionResult systemContextFailureMatches(const char* callText, const char* idText, const char* textText,
                                                       const std::function<void()>& call, const std::string& messageId,
                                                       const ::testing::Matcher<const std::string&>& text);

}  // namespace vesktest

#define EXPECT_VESK_FAILURE(call, id, text) \
  EXPECT_PRED_FORMAT3(                      \
      ::vesktest::veskFailureMatches, [&] { call; }, id, text)
#define EXPECT_SYSTEM_CONTEXT_FAILURE(call, messageId, text) \
  EXPECT_PRED_FORMAT3(                                       \
      ::vesktest::systemContextFailureMatches, [&] { call; }, messageId, text)
