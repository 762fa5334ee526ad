// URL parsing, building from parts, comparison and text form.
#include <string>

#include "cmn/VeskUtil.h"
#include "common/LogCapture.h"
#include "common/VeskFailure.h"
#include "conn/URL.h"
#include "gtest/gtest.h"

namespace {

struct Parsed {
  std::string protocol, host, hostAddress;
  int port;
  std::string path, query;
  int defaultPort;
};

void expectFields(const Parsed& want, const veskl::URL& url, const std::string& label) {
  EXPECT_EQ(want.protocol, url.getProtocol()) << label;
  EXPECT_EQ(want.host, url.getHost()) << label;
  EXPECT_EQ(want.hostAddress, url.getHostAddress()) << label;
  EXPECT_EQ(want.port, url.getPort()) << label;
  EXPECT_EQ(want.path, url.getPath()) << label;
  EXPECT_EQ(want.query, url.getQuery()) << label;
  EXPECT_EQ(want.defaultPort, url.getDefaultPort()) << label;
}

TEST(Url, ParsesAcceptedForms) {
  struct Case {
    std::string text;
    Parsed want;
    std::string printed;
  } cases[] = {
      {"", {"", "", "", -1, "", "", 80}, ""},
      {"http://host", {"http", "host", "host", -1, "", "", 80}, "http://host"},
      {"  HTTPS://h:8443/a/b?x=1&y=2  ",
       {"HTTPS", "h", "h", 8443, "/a/b", "x=1&y=2", 443},
       "HTTPS://h:8443/a/b?x=1&y=2"},
      {"ftp://files/pub", {"ftp", "files", "files", -1, "/pub", "", 21}, "ftp://files/pub"},
      {"http://[fe80::1]:8080/x", {"http", "[fe80::1]", "fe80::1", 8080, "/x", "", 80}, "http://[fe80::1]:8080/x"},
      {"http://[fe80::1]/x", {"http", "[fe80::1]", "fe80::1", -1, "/x", "", 80}, "http://[fe80::1]/x"},
      {"http://a[::1]b:81/", {"http", "[::1]", "::1", 81, "/", "", 80}, "http://[::1]:81/"},
      {"http://host:80abc/", {"http", "host", "host", 80, "/", "", 80}, "http://host:80/"},
      {"http://host:65535/", {"http", "host", "host", 65535, "/", "", 80}, "http://host:65535/"},
      {"http://", {"http", "", "", -1, "", "", 80}, "http://"},
      {"http://host:8080?q", {"http", "host", "host", 8080, "", "q", 80}, "http://host:8080?q"},
      {"http://host?q/r", {"http", "host?q", "host?q", -1, "/r", "", 80}, "http://host?q/r"},
      {"http://h/p?a?b", {"http", "h", "h", -1, "/p", "a?b", 80}, "http://h/p?a?b"},
      {"http://u@h/p#f", {"http", "u@h", "u@h", -1, "/p#f", "", 80}, "http://u@h/p#f"},
      {"http://user:8@h/", {"http", "user", "user", 8, "/", "", 80}, "http://user:8/"},
      {"x-y://h/\tz\t", {"x-y", "h", "h", -1, "/\tz\t", "", 80}, "x-y://h/\tz\t"},
  };
  for (const Case& c : cases) {
    const veskl::URL url(c.text);
    expectFields(c.want, url, c.text);
    EXPECT_EQ(c.printed, url.toString()) << c.text;
  }
  EXPECT_EQ("/a/b?x=1&y=2", veskl::URL("https://h:8443/a/b?x=1&y=2").getFile());
  EXPECT_EQ("/a", veskl::URL("https://h/a").getFile());
}

TEST(Url, RejectsOtherForms) {
  const std::string bad[] = {
      "   ",
      "http:/host",
      "host/path",
      "/a:b",
      "mailto:someone",
      ":x//y",
      "http://[fe80::1/x",
      "http://::1/x",
      "http://host:0/",
      "http://host:/",
      "http://host:-80/",
      "http://host:abc/",
      "http://user:pw@h/",
      "http:",
      // Ports beyond 65535 would be truncated to another port later.
      "http://host:65536/",
      "http://host:99999/",
      "http://host:4294967376/",
  };
  vesktest::LogCapture log(1);
  for (const std::string& text : bad) {
    EXPECT_VESK_FAILURE(veskl::URL{text}, veskl::VeskMessage::ConnInvalidURL, "Conn.InvalidURL") << text;
  }
  EXPECT_EQ(sizeof(bad) / sizeof(bad[0]), log.textsStartingWith("vesk:[SEVERE]").size());
}

TEST(Url, BuildsFromParts) {
  struct Case {
    std::string protocol, host;
    int port;
    std::string path;
    Parsed want;
    std::string printed;
  } cases[] = {
      {"http", "::1", -1, "/", {"http", "[::1]", "::1", -1, "/", "", 80}, "http://[::1]/"},
      {"https", "h", 8443, "/p", {"https", "h", "h", 8443, "/p", "", 8443}, "https://h:8443/p"},
      {"HTTPS", "h", -1, "/p", {"HTTPS", "h", "h", -1, "/p", "", 443}, "HTTPS://h/p"},
      {"FTP", "[2001:db8::1]", -1, "", {"FTP", "[2001:db8::1]", "2001:db8::1", -1, "", "", 21}, "FTP://[2001:db8::1]"},
      {"http", "", 0, "/x?y", {"http", "", "", 0, "/x?y", "", 0}, "http://:0/x?y"},
      {"", "", -1, "", {"", "", "", -1, "", "", 80}, ""},
  };
  for (const Case& c : cases) {
    const veskl::URL url(c.protocol, c.host, c.port, c.path);
    expectFields(c.want, url, c.protocol + "|" + c.host);
    EXPECT_EQ(c.printed, url.toString());
  }
}

TEST(Url, EqualityIgnoresOnlyTheDefaultPort) {
  const veskl::URL parsed("https://h:8443/p");
  const veskl::URL built("https", "h", 8443, "/p");
  EXPECT_NE(parsed.getDefaultPort(), built.getDefaultPort());
  EXPECT_TRUE(parsed == built);
  EXPECT_FALSE(parsed != built);
  EXPECT_NE(veskl::URL("http://h/p"), veskl::URL("HTTP://h/p"));
  EXPECT_NE(veskl::URL("http://h/p"), veskl::URL("http://H/p"));
  EXPECT_NE(veskl::URL("http://h/p?a"), veskl::URL("http://h/p"));
  EXPECT_NE(veskl::URL("http://h:80/p"), veskl::URL("http://h/p"));
  EXPECT_EQ(veskl::URL(), veskl::URL(""));

  veskl::URL copy;
  copy = parsed;
  EXPECT_EQ(parsed, copy);
  EXPECT_EQ(443, copy.getDefaultPort());
  EXPECT_EQ("veskl::URL", veskl::URL::CLASSNAME);
}

}  // namespace
