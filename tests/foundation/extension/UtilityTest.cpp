/*
 * Checks the extension's text helpers: splitting by a separator, hash codes, the file names made
 * from them, and the current time as text.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "cmn/DefaultPlatformExtension.h"
#include "cmn/VeskException.h"
#include "common/VeskFailure.h"

namespace {

using veskl::DefaultPlatformExtension;

// The count is the number of separator matches plus one, and matches may overlap: "aaaa" contains
// "aa" at 0, 1 and 2, so the count is 4. Items after the first keep their leading separator, as in
// ",b". An empty text or separator counts 0, and an index outside the range gives "".
TEST(DefaultExtensionUtilities, SeparatedTexts) {
  DefaultPlatformExtension ext;
  struct Case {
    std::string text;
    std::string separator;
    int count;
    std::vector<std::string> items;  // items 1, 2, ... and one past the last
  };
  const Case cases[] = {
      {"", ",", 0, {""}},
      {"abc", "", 0, {""}},
      {"abc", ",", 1, {"abc", ""}},
      {"a,b,c", ",", 3, {"a", ",b", ",c", ""}},
      {",a,", ",", 3, {"", ",a", ",", ""}},
      {"aaaa", "aa", 4, {"", "a", "a", "aa", ""}},
      {"x--y--z", "--", 3, {"x", "--y", "--z", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.separator);
    EXPECT_EQ(ext.getSepStringCount(c.text, c.separator), c.count);
    EXPECT_EQ(ext.getSepStringItem(c.text, c.separator, 0), "");
    EXPECT_EQ(ext.getSepStringItem(c.text, c.separator, -1), "");
    for (size_t i = 0; i < c.items.size(); ++i)
      EXPECT_EQ(ext.getSepStringItem(c.text, c.separator, static_cast<int>(i) + 1), c.items[i]) << "index " << i + 1;
  }
}

// The hash multiplies by 31 and adds the next byte: "abc" gives (97 * 31 + 98) * 31 + 99 = 96354.
// Byte E9 counts as -23, and the file name keeps that sign.
TEST(DefaultExtensionUtilities, HashAndFileNames) {
  DefaultPlatformExtension ext;
  struct Case {
    const char* text;
    int hash;
  };
  // The same sums over signed bytes as Java's String.hashCode over these characters.
  const Case cases[] = {
      {"", 0}, {"a", 97}, {"abc", 96354}, {"\xe9", -23}, {"hello world", 1794106052}, {"PROFILE_URI_0", -975396921}};
  for (const Case& c : cases) EXPECT_EQ(ext.getHashCode(c.text), c.hash) << c.text;
  EXPECT_EQ(ext.getFileName("YOQ"), "veskReq");
  EXPECT_EQ(ext.getFileName(""), "vesk0");
  EXPECT_EQ(ext.getFileName("abc"), "vesk96354");
  EXPECT_EQ(ext.getFileName("\xe9"), "vesk-23");
  // The special name for "YOQ" doesn't apply here; its hash is used.
  EXPECT_EQ(ext.getNextFileName("YOQ", 0, ""), "vesk" + std::to_string(ext.getHashCode("YOQ")) + ".0");
  EXPECT_EQ(ext.getNextFileName("abc", 9, ""), "vesk96354.9");
  EXPECT_EQ(ext.getNextFileName("abc", -2, ""), "vesk96354.-2");
  // Number 9 still gives a name. From 10 the fallback is returned, and an empty fallback makes the
  // call fail.
  EXPECT_EQ(ext.getNextFileName("abc", 10, "fallback"), "fallback");
  EXPECT_VESK_FAILURE(ext.getNextFileName("abc", 10, ""), veskl::VeskMessage::GenOperationFailed,
                      "The data file specified is not found.");
}

TEST(DefaultExtensionUtilities, DateTimeInTheAsctimeForm) {
  DefaultPlatformExtension ext;
  std::string text;
  std::string expected;
  // The second may change between the two clock readings, so a mismatch is tried again, up to
  // three times in all.
  for (int attempt = 0; attempt < 3 && (text.empty() || text != expected); ++attempt) {
    const std::time_t now = std::time(nullptr);
    expected = std::asctime(std::localtime(&now));
    text = ext.getCSTDateTime();
  }
  EXPECT_EQ(text, expected);
  // The asctime form has 24 characters and a final line feed.
  EXPECT_EQ(text.size(), 25u);
}

}  // namespace
