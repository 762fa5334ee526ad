// Connection-information entries: the URL of a transport, the port text and equality.
#include <string>
#include <vector>

#include "conn/ConnectionInfoEntry.h"
#include "gtest/gtest.h"

namespace {

veskl::ConnectionInfoEntry entry(const std::string& host, const std::string& ip, int port, const std::string& uri) {
  veskl::ConnectionInfoEntry e;
  e.setXHostName(host);
  e.setXIPAddress(ip);
  e.setXPort(port);
  e.setXURI(uri);
  return e;
}

TEST(ConnectionInfoEntry, UrlForATransport) {
  struct Case {
    veskl::ConnectionInfoEntry e;
    std::string transport;
    std::string text, host, hostAddress;
    int port, defaultPort;
  } cases[] = {
      {entry("dest", "", 0, ""), "HTTPS", "https://dest/", "dest", "dest", -1, 443},
      {entry("dest", "10.0.0.1", 0, ""), "ZUP", "http://dest/", "dest", "dest", -1, 80},
      {entry("dest", "", 0, "/a"), "Tcp", "http://dest/a", "dest", "dest", -1, 80},
      {entry("dest", "", 0, ""), "ftp", "ftp://dest/", "dest", "dest", -1, 21},
      {entry("", "2001:db8::5", 8443, "/svc"), "http", "http://[2001:db8::5]:8443/svc", "[2001:db8::5]", "2001:db8::5",
       8443, 8443},
      {entry("", "", 0, ""), "http", "http:///", "", "", -1, 80},
      {entry("h", "", 0, "/p?q"), "http", "http://h/p?q", "h", "h", -1, 80},
  };
  for (const Case& c : cases) {
    const veskl::URL url = c.e.getURL(c.transport);
    EXPECT_EQ(c.text, url.toString()) << c.transport;
    EXPECT_EQ(c.host, url.getHost());
    EXPECT_EQ(c.hostAddress, url.getHostAddress());
    EXPECT_EQ(c.port, url.getPort());
    EXPECT_EQ(c.defaultPort, url.getDefaultPort());
    EXPECT_EQ("", url.getQuery());
  }
}

TEST(ConnectionInfoEntry, PortTextReadsLeadingDigits) {
  struct Case {
    std::string text;
    int port;
  } cases[] = {{"", 0}, {"abc", 0}, {" 443 ", 443}, {"99999", 99999}, {"80x", 80}, {"-1", -1}};
  for (const Case& c : cases) {
    veskl::ConnectionInfoEntry e;
    e.setXPort(c.text);
    EXPECT_EQ(c.port, e.getXPort()) << c.text;
  }
}

TEST(ConnectionInfoEntry, EqualityComparesEveryField) {
  veskl::ConnectionInfoEntry blank;
  blank.setXCountryRegion("");
  blank.setXStateProvince("");
  blank.setXServiceDestination("");
  blank.setXHostName("");
  blank.setXIPAddress("");
  blank.setXPort("");
  blank.setXSupportedTransports({});
  blank.setXURI("");
  EXPECT_EQ(veskl::ConnectionInfoEntry(), blank);

  veskl::ConnectionInfoEntry full = entry("h", "10.0.0.1", 443, "/u");
  full.setXCountryRegion("DE");
  full.setXStateProvince("BY");
  full.setXServiceDestination("Profile");
  full.setXSupportedTransports({"http", "https"});
  const veskl::ConnectionInfoEntry copy = full;
  EXPECT_EQ(full, copy);
  EXPECT_EQ((std::vector<std::string>{"http", "https"}), copy.getXSupportedTransports());

  using Change = void (*)(veskl::ConnectionInfoEntry&);
  const Change changes[] = {
      [](veskl::ConnectionInfoEntry& e) { e.setXCountryRegion("de"); },
      [](veskl::ConnectionInfoEntry& e) { e.setXStateProvince("B"); },
      [](veskl::ConnectionInfoEntry& e) { e.setXServiceDestination("profile"); },
      [](veskl::ConnectionInfoEntry& e) { e.setXHostName("H"); },
      [](veskl::ConnectionInfoEntry& e) { e.setXIPAddress("10.0.0.2"); },
      [](veskl::ConnectionInfoEntry& e) { e.setXPort(444); },
      [](veskl::ConnectionInfoEntry& e) {
        e.setXSupportedTransports({"https", "http"});
      },
      [](veskl::ConnectionInfoEntry& e) { e.setXSupportedTransports({"http"}); },
      [](veskl::ConnectionInfoEntry& e) { e.setXURI("/v"); },
  };
  for (const Change change : changes) {
    veskl::ConnectionInfoEntry other = full;
    change(other);
    EXPECT_NE(full, other);
    EXPECT_FALSE(full == other);
  }
}

}  // namespace
