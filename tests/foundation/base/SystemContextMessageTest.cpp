/*
 * Covers the path from a SystemContextMessage id, through its text in the bundle and the filling
 * of "%s" with SystemContextParms, to the message that a SystemContextException carries. A message
 * that has not been filled reports its id as its text; the bundle is consulted when parameters are
 * given.
 */
#include <gtest/gtest.h>

#include "cmn/SystemContextException.h"
#include "cmn/SystemContextMessageBundle.h"
#include "foundation/base/ExpectedMessages.h"

using veskl::SystemContextException;
using veskl::SystemContextMessage;
using veskl::SystemContextParms;

TEST(SystemContextMessageBundle, HoldsTheTenRowsInOrder) {
  const auto& contents = veskl::SystemContextMessageBundle::contents;
  // Asserted before the loops, which index this table and the first ten rows of EXPECTED_TEXTS by
  // the same number.
  ASSERT_EQ(contents.size(), 10u);
  for (std::size_t row = 0; row < contents.size(); ++row) {
    EXPECT_EQ(contents[row].first, EXPECTED_TEXTS[row].first);
    EXPECT_EQ(contents[row].second, EXPECTED_TEXTS[row].second);
  }
  // The order has to follow the rows of the bundle, because the loop below pairs them by position.
  const SystemContextMessage* statics[] = {
      &SystemContextMessage::GENERIC_FAILED,      &SystemContextMessage::STATIC_INIT_FAILED,
      &SystemContextMessage::METHOD_NOTSUPPORTED, &SystemContextMessage::METHOD_NOTVALID,
      &SystemContextMessage::METHOD_NOACCESS,     &SystemContextMessage::METHOD_INVOKEFAIL,
      &SystemContextMessage::METHOD_ILLEGAL_PARM, &SystemContextMessage::VALUE_NOTFOUND,
      &SystemContextMessage::NULL_POINTER,        &SystemContextMessage::FILE_NOT_FOUND,
  };
  for (std::size_t row = 0; row < 10; ++row) {
    EXPECT_EQ(statics[row]->getMessageId(), contents[row].first);
    EXPECT_EQ(statics[row]->getMessageText(), contents[row].first);
  }
  // The look-up is case-sensitive and a miss gives an empty string, unlike VeskMessage::getString,
  // which returns the key.
  EXPECT_EQ(veskl::SystemContextMessageBundle::getMessageResource("systemcontext.genericfailed"), "");
}

TEST(SystemContextMessage, Filling) {
  // Each non-empty parameter replaces the first "%s" still in the text; empty ones are skipped,
  // surplus ones ignored, and unfilled places stay. Replaced text is searched again: "a%s", "b",
  // "c" gives "Method a%s ... class %s", then "Method ab ... class %s", then "Method ab ... class
  // c".
  struct Case {
    const SystemContextMessage& message;
    SystemContextParms parms;
    std::string expected;
  } cases[] = {
      {SystemContextMessage::VALUE_NOTFOUND, {"Version", "", "", ""}, "Cannot retrieve value for Version."},
      {SystemContextMessage::METHOD_NOTSUPPORTED,
       {"getContext", "SystemContext", "", ""},
       "Method getContext not supported by class SystemContext."},
      {SystemContextMessage::VALUE_NOTFOUND,
       {"SystemArchitecture", "PLinuxSystemContext", "", ""},
       "Cannot retrieve value for SystemArchitecture."},
      {SystemContextMessage::METHOD_NOTSUPPORTED,
       {"getMachineType", "", "", ""},
       "Method getMachineType not supported by class %s."},
      {SystemContextMessage::METHOD_NOTSUPPORTED,
       {"", "SystemContext", "", ""},
       "Method SystemContext not supported by class %s."},
      {SystemContextMessage::METHOD_NOTSUPPORTED, {"a%s", "b", "c", ""}, "Method ab not supported by class c."},
      {SystemContextMessage::METHOD_NOTSUPPORTED, {"", "", "", ""}, "Method %s not supported by class %s."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message.getMessageText(c.parms), c.expected);
  // Without a bundle row there is no text to fill, so the result is empty and the parameter is
  // lost.
  EXPECT_EQ(SystemContextMessage("Unknown.Id").getMessageText(SystemContextParms("x", "", "", "")), "");
  EXPECT_EQ(SystemContextMessage().getReplacePattern(), "%s");
}

TEST(SystemContextException, Constructors) {
  SystemContextException plain(SystemContextMessage::VALUE_NOTFOUND);
  EXPECT_EQ(plain.getDefinedMessage().getMessageText(), "SystemContext.ValueNotFound");
  SystemContextException filled(SystemContextMessage::VALUE_NOTFOUND, SystemContextParms("Version", "", "", ""));
  EXPECT_EQ(filled.getDefinedMessage().getMessageId(), "SystemContext.ValueNotFound");
  EXPECT_EQ(filled.getDefinedMessage().getMessageText(), "Cannot retrieve value for Version.");
  EXPECT_TRUE(filled.containsMessageText("Version"));
  // The empty string is contained in any text, so it does not work as a test for a missing text.
  EXPECT_TRUE(filled.containsMessageText(""));
  EXPECT_FALSE(filled.containsMessageText("version"));
  // A bare text is kept as it stands, with its "%s", under the generic id.
  SystemContextException text("100%s raw");
  EXPECT_EQ(text.getDefinedMessage().getMessageId(), "SystemContext.GenericFailed");
  EXPECT_EQ(text.getDefinedMessage().getMessageText(), "100%s raw");
  SystemContextException unknown(SystemContextMessage("Unknown.Id"), SystemContextParms("x", "", "", ""));
  // Filling an unknown id yields an empty text, and the exception then shows the id in its place.
  EXPECT_EQ(unknown.getDefinedMessage().getMessageText(), "Unknown.Id");
  // The text is reached through getDefinedMessage; what() does not carry it.
  EXPECT_EQ(std::string(text.what()).find("raw"), std::string::npos);
}
