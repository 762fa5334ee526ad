/*
 * Compares the message ids, their names and the resource texts with the tables in
 * ExpectedMessages.h. Ids go through convertIdToString, texts through the bundle's rows and
 * getString, and both directions of a miss are covered: numbers without a name and keys without a
 * row.
 */
#include <gtest/gtest.h>

#include <set>

#include "cmn/VeskMessage.h"
#include "cmn/VeskResourceBundle.h"
#include "foundation/base/ExpectedMessages.h"

using veskl::VeskMessage;
using veskl::VeskResourceBundle;

TEST(MessageIds, EveryConstantHasItsValueAndName) {
  ASSERT_EQ(EXPECTED_IDS.size(), 147u);
  int named = 0;
  for (const ExpectedId& id : EXPECTED_IDS) {
    EXPECT_EQ(id.constant, id.value);
    // A null name in the table marks an id that has no name, which must then read as its number.
    const std::string expected = id.name ? id.name : "MessageID = " + std::to_string(id.value);
    EXPECT_EQ(VeskMessage::convertIdToString(id.value), expected) << id.value;
    named += id.name != nullptr;
  }
  // 147 ids with 144 names leave three that read as "MessageID = n".
  EXPECT_EQ(named, 144);
}

TEST(MessageIds, NumbersWithoutNameReadAsMessageId) {
  std::set<int> known;
  for (const ExpectedId& id : EXPECTED_IDS) known.insert(id.value);
  // Sweeps the range around the known ids, so that a name given to a number outside the table is
  // noticed.
  for (int value = 7990; value <= 8810; ++value) {
    if (known.count(value)) continue;
    EXPECT_EQ(VeskMessage::convertIdToString(value), "MessageID = " + std::to_string(value));
  }
  EXPECT_EQ(VeskMessage::convertIdToString(0), "MessageID = 0");
  EXPECT_EQ(VeskMessage::convertIdToString(-1), "MessageID = -1");
}

TEST(MessageIds, MessageValueAndText) {
  VeskMessage locked(VeskMessage::CmnConfigFileLocked);
  EXPECT_EQ(locked.toString(), "Cmn.ConfigFileLocked: ");
  EXPECT_EQ(locked.getIdAsInt(), 8222);
  EXPECT_FALSE(locked.getTraced());
  VeskMessage withText(8203, "/x/veskBase.properties");
  EXPECT_EQ(withText.toString(), "Cmn.ConfigInterfaceError: /x/veskBase.properties");
  withText.setTraced(true);
  VeskMessage copy(withText);
  // The traced flag travels with a copy, as the text does.
  EXPECT_TRUE(copy.getTraced());
  EXPECT_EQ(copy.getText(), "/x/veskBase.properties");
}

TEST(ResourceBundle, EveryRowByteForByte) {
  // The sizes are asserted first because the loop indexes both tables with the same row.
  ASSERT_EQ(VeskResourceBundle::contents.size(), EXPECTED_TEXTS.size());
  ASSERT_EQ(EXPECTED_TEXTS.size(), 73u);
  for (std::size_t row = 0; row < EXPECTED_TEXTS.size(); ++row) {
    EXPECT_EQ(VeskResourceBundle::contents[row].first, EXPECTED_TEXTS[row].first) << row;
    EXPECT_EQ(VeskResourceBundle::contents[row].second, EXPECTED_TEXTS[row].second) << row;
    EXPECT_EQ(VeskMessage::getString(EXPECTED_TEXTS[row].first), EXPECTED_TEXTS[row].second);
  }
}

TEST(ResourceBundle, MissesReturnTheKey) {
  // A key without a row comes back unchanged, so a caller cannot tell a miss from a text equal to
  // its key.
  EXPECT_EQ(VeskMessage::getString("ConfigNotLoaded"), "ConfigNotLoaded");
  EXPECT_EQ(VeskMessage::getString(""), "");
  // The overload for numbers gives the name of the id, not a text from the bundle.
  EXPECT_EQ(VeskMessage::getString(8203), "Cmn.ConfigInterfaceError");
  EXPECT_EQ(VeskMessage::getString(8337), "MessageID = 8337");
  // Placeholders are returned unfilled.
  EXPECT_EQ(VeskMessage::getString("SystemContext.ValueNotFound"), "Cannot retrieve value for %s.");
  EXPECT_EQ(VeskMessage::RESOURCE_BUNDLE, VeskResourceBundle::getBundle());
}
