// Text helpers, country code, wide-text conversion and the network match.
#include <string>

#include "cmn/TextUtil.h"
#include "cmn/VeskUtil.h"
#include "foundation/util/ScopedEnv.h"
#include "gtest/gtest.h"

namespace {

TEST(Trim, RemovesBlanksOnlyAtBothEnds) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"  a b \t ", "a b \t"}, {"   ", ""}, {"", ""}, {"x", "x"}, {"\tx ", "\tx"}, {" a\n", "a\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, veskl::trim(c.in)) << "[" << c.in << "]";
}

TEST(PrefixAndSuffix, WholeBytesAtEitherEnd) {
  struct Case {
    std::string text, part;
    bool starts, ends;
  } cases[] = {{"/var/data", "data", false, true}, {"data", "data", true, true},   {"abc", "", true, true},
               {"ta", "data", false, false},       {"Data", "data", false, false}, {"", "x", false, false},
               {"data/", "data", true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(veskl::startsWith(c.text, c.part), c.starts) << c.text << " " << c.part;
    EXPECT_EQ(veskl::endsWith(c.text, c.part), c.ends) << c.text << " " << c.part;
  }
}

TEST(MaskUrlUserInfo, HidesCredentialsOfEveryUrlInTheText) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Location: http://alice:s3cret@host:8080/x?u=a@b\r\n", "Location: http://***@host:8080/x?u=a@b\r\n"},
      {"https://token@[::1]/p", "https://***@[::1]/p"},
      {"http://a:b@c@host", "http://***@host"},
      {"from http://u:p@one/ to https://v:q@two", "from http://***@one/ to https://***@two"},
      {"http://host/path@x", "http://host/path@x"},
      {"http://host:1/?q=user:pw@y", "http://host:1/?q=user:pw@y"},
      {"Location: /next\r\n", "Location: /next\r\n"},
      {"no url: a@b", "no url: a@b"},
      {"http://", "http://"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, veskl::maskUrlUserInfo(c.in)) << c.in;
}

TEST(EliminateSlash, RemovesOneTrailingSeparator) {
  struct Case {
    std::string in, out;
  } cases[] = {{"dir//", "dir/"}, {"dir\\", "dir"}, {"dir", "dir"}, {"", ""}, {"/", ""}, {"a/b", "a/b"}};
  for (const Case& c : cases) {
    std::string text = c.in;
    veskl::eliminateSlash(&text);
    EXPECT_EQ(c.out, text) << c.in;
  }
}

TEST(StringEqualsIgnoreCase, ComparesLengthThenCase) {
  struct Case {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"", "", true},
      {"", "a", false},
      {"a", "", false},
      {"Abc", "aBC", true},
      {"abc", "abcd", false},
      {"https", "HTTPS", true},
      {"abc", "abd", false},
      // strcasecmp stops at a NUL; the length test keeps these apart.
      {std::string("ab\0x", 4), std::string("ab\0y", 4), true},
      {std::string("ab\0", 3), "ab", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.equal, veskl::stringEqualsIgnoreCase(c.a, c.b)) << c.a << "/" << c.b;
}

TEST(Ato64, ReadsLikeStrtoll) {
  struct Case {
    std::string in;
    int64_t out;
  } cases[] = {
      {"  -42abc", -42},
      {"+7", 7},
      {"abc", 0},
      {"", 0},
      {"9223372036854775807", INT64_MAX},
      {"99999999999999999999", INT64_MAX},
      {"-99999999999999999999", INT64_MIN},
      {"4294967296", 4294967296LL},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, veskl::ato64(c.in)) << c.in;
}

TEST(CountryCode, TakesTheTwoLettersAfterTheUnderscore) {
  struct Case {
    const char* value;  // nullptr: unset
    const char* code;
  } cases[] = {
      {"en_US.UTF-8", "US"}, {"de_AT.utf8", "AT"}, {"en_GB.UTF-8", "GB"}, {"POSIX", "US"},
      {"de_DE", "US"},       {"x_Y.z", "US"},      {"x_YZ.z", "YZ"},      {"fr_CA@euro.x", "CA"},
      {".x_AB", "US"},       {"", "US"},           {nullptr, "US"},
  };
  for (const Case& c : cases) {
    const ScopedEnv env("LC_CTYPE", c.value);
    EXPECT_EQ(c.code, veskl::getCountryCode()) << (c.value ? c.value : "(unset)");
  }
}

TEST(WideText, ConvertsBothWays) {
  const std::string utf8 = "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80";  // ü ß € and an emoji
  const std::wstring wide = L"gr\u00FC\u00DF \u20AC \U0001F600";
  EXPECT_EQ(wide, veskl::UTF8ToWString(utf8));
  EXPECT_EQ(utf8, veskl::WStringToUTF8(wide));
  EXPECT_EQ(L"", veskl::UTF8ToWString(""));
  EXPECT_EQ("", veskl::WStringToUTF8(L""));
  // Only the text before the first NUL is converted.
  EXPECT_EQ(L"ab", veskl::UTF8ToWString(std::string("ab\0cd", 5)));
  EXPECT_EQ("ab", veskl::WStringToUTF8(std::wstring(L"ab\0cd", 5)));
}

TEST(WideText, InvalidInputGivesEmptyText) {
  for (const std::string& bad : {std::string("ab\xFF"
                                             "cd"),
                                 std::string("ab\xC3"), std::string("\xED\xA0\x80"), std::string("\xC0\xAF")}) {
    EXPECT_EQ(L"", veskl::UTF8ToWString(bad));
  }
  EXPECT_EQ("", veskl::WStringToUTF8(std::wstring(L"a") + static_cast<wchar_t>(0xD800)));
}

TEST(IsIpMatchGateway, MatchesTheNetworkOfTheMask) {
  struct Case {
    const char *ip, *gateway, *mask;
    bool match;
  } cases[] = {
      {"10.1.2.3", "10.1.9.9", "255.255.0.0", true},
      {"10.1.2.3", "10.1.9.9", "255.255.255.0", false},
      {"10.1.2.3", "10.1.9.9", "255.0.255.0", false},
      {"10.1.2.3", "10.1.9.9", "ffff:ffff::", false},
      {"host.test", "10.1.9.9", "255.255.0.0", false},
      {"10.1.2.3", "10.1.9.9", "", false},
      {"10.1.18.3", "10.1.31.9", "255.255.240.0", true},
      {"10.1.32.3", "10.1.31.9", "255.255.240.0", false},
      {"1.2.3.4", "9.8.7.6", "0.0.0.0", true},
      {"1.2.3.4", "1.2.3.5", "255.255.255.255", false},
      {"1.2.3.4", "1.2.3.4", "255.255.255.255", true},
      {"1.2.3.4", "1.2.3.4", "255.255.254.1", false},
      {"1.2.3.4", "1.2.3.4", "0.255.255.255", false},
      {"2001:db8:1::5", "2001:db8:1::9", "ffff:ffff:ffff::", true},
      {"2001:db8:1::5", "2001:db8:2::9", "ffff:ffff:ffff::", false},
      {"2001:db8:1::5", "10.0.0.1", "ffff:ffff:ffff::", false},
      {"2001:db8:1::5", "2001:db8:1::9", "::", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.match, veskl::IsIpMatchGateway(c.ip, c.gateway, c.mask)) << c.ip << " " << c.gateway << " " << c.mask;
}

}  // namespace
