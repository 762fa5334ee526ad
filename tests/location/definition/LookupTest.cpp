/*
 * Checks how LocationDefinition finds entries by URL, by name, by name prefix and by address. The
 * fixture writes a provider file from a list of entries and returns a definition over it, which is
 * parsed when a lookup first needs it. Lookups do not throw when they fail: they return a default
 * entry or an empty list, so the tests also read the log to tell the reasons apart.
 */
#include <gtest/gtest.h>

#include "cmn/Config.h"
#include "common/FreshProcess.h"
#include "common/LocationTestData.h"
#include "common/LogCapture.h"
#include "common/RootDataDir.h"
#include "conn/LocationDefinition.h"

using veskl::ConnectionInfoEntry;
using veskl::LocationDefinition;
using veskl::URL;
using vesktest::entryXml;

namespace {

class LookupTest : public ::testing::Test {
 protected:
  // A definition over a provider file holding the entries.
  LocationDefinition over(const std::vector<std::string>& entries) {
    root.write("conn/p.xml", vesktest::providerXml(entries));
    return LocationDefinition("", root.connectivityDir() + "/p.xml");
  }
  // Writes the connectivity directory together with the given line, so that the setting is not
  // lost when the base properties are replaced.
  void preferEdge(const std::string& line) {
    root.writeBase(veskl::Config::CONNECTIVITY_CONFIG_DIR + " = " + root.connectivityDir() + "\n" + line);
  }

  vesktest::RootDataDir root;
};

}  // namespace

TEST_F(LookupTest, UrlScoreTable) {
  struct Case {
    std::string entry;
    const char* url;
    int score;
  } cases[] = {
      {entryXml("US", "", "D", "Dest", "80", {"http"}, "/"), "http://dest/", 4},
      {entryXml("US", "", "D", "", "80", {"http"}, "", "10.1.2.3"), "http://10.1.2.3/x", 3},
      {entryXml("US", "", "D", "", "80", {"http"}, "", "fe80::1"), "http://[fe80::1]/", 0},
      {entryXml("US", "", "D", "other", "80", {"http"}), "http://dest/", 0},
      {entryXml("US", "", "D", "dest", "80", {"tcp"}), "HTTP://dest/", 4},
      {entryXml("US", "", "D", "dest", "80", {"ZUP"}), "http://dest/", 4},
      {entryXml("US", "", "D", "dest", "80", {"http"}), "tcp://dest:80/", 4},
      {entryXml("US", "", "D", "dest", "80", {"zup"}), "tcp://dest:80/", 1},
      {entryXml("US", "", "D", "dest", "80", {"", "http"}), "http://dest/", 1},
      {entryXml("US", "", "D", "dest", "80", {"http"}), "https://dest/", 1},
      {entryXml("US", "", "D", "dest", "", {"http"}), "http://dest/", 2},
      {entryXml("US", "", "D", "dest", "443", {"https"}), "https://dest/p", 3},
      {entryXml("US", "", "D", "dest", "", {"https"}), "https://dest/p", 2},
      {entryXml("US", "", "D", "dest", "8443", {"https"}), "https://dest/p", 2},
      {entryXml("US", "", "D", "dest", "8080", {"http"}), "http://dest:8080/p", 3},
      {entryXml("US", "", "D", "dest", "80", {"http"}), "http://dest", 3},
      {entryXml("US", "", "D", "dest", "80", {"http"}), "http://dest/?a=1", 3},
      {entryXml("US", "", "D", "dest", "80", {"http"}, "/services/Profile"), "http://dest/services", 4},
      {entryXml("US", "", "D", "dest", "80", {"http"}, "/services/Profile"), "http://dest/SERVICES/profile/extra", 4},
      {entryXml("US", "", "D", "dest", "80", {"http"}, "/services/Profile"), "http://dest/", 4},
      {entryXml("US", "", "D", "dest", "80", {"http"}, "/services/Profile"), "http://dest/other", 3},
      {entryXml("US", "", "D", "dest", "80", {"http"}, "/services/Profile"), "http://dest", 3},
  };
  for (const Case& c : cases) {
    // Each case gets a file with a single entry, so the best score in the log is the score of that
    // entry.
    LocationDefinition definition = over({c.entry});
    vesktest::LogCapture log(4);
    const ConnectionInfoEntry found = definition.getServiceDestination(URL(c.url));
    const std::vector<std::string> best = log.textsStartingWith("vesk:[INFO] msg:Best Match = ");
    if (c.score == 0) {
      // A score of 0 means not found: the result equals a default entry and the warning repeats
      // the URL as it was given.
      EXPECT_EQ(found, ConnectionInfoEntry()) << c.url;
      EXPECT_EQ(log.textsStartingWith("vesk:[WARNING]"),
                std::vector<std::string>{std::string("vesk:[WARNING] msg:Entry ") + c.url + " not Found"});
    } else {
      EXPECT_EQ(best, std::vector<std::string>{"vesk:[INFO] msg:Best Match = " + std::to_string(c.score)})
          << c.entry << " " << c.url;
    }
  }
}

TEST_F(LookupTest, UrlMatchCompletesAllButCompleteMatches) {
  LocationDefinition definition = over({
      entryXml("US", "", "First", "dest", "443", {"https", "http"}, "/services/Profile"),
      entryXml("US", "", "Second", "dest", "443", {"https"}, "/services/Profile"),
  });
  // Both entries score 3 here, as host, transport and port match but the path does not, and the
  // first in the file wins. The result takes the path with its query from the URL, and its
  // transports shrink to the URL's own https.
  const ConnectionInfoEntry partial = definition.getServiceDestination(URL("https://dest/svc/other?x=1"));
  EXPECT_EQ(partial.getXServiceDestination(), "First");
  EXPECT_EQ(partial.getXPort(), 443);
  EXPECT_EQ(partial.getXURI(), "/svc/other?x=1");
  EXPECT_EQ(partial.getXSupportedTransports(), std::vector<std::string>{"https"});

  // All four parts match, so the entry comes back as it stands in the file, with http still in its
  // transports.
  const ConnectionInfoEntry complete = definition.getServiceDestination(URL("https://dest:443/services/Profile"));
  EXPECT_EQ(complete, definition.getServiceDestination(std::string("First")));
  EXPECT_EQ(complete.getXSupportedTransports(), (std::vector<std::string>{"https", "http"}));

  vesktest::LogCapture log(2);
  // An empty URL gives a default entry without the "not Found" warning that other failed searches
  // log.
  EXPECT_EQ(definition.getServiceDestination(URL()), ConnectionInfoEntry());
  EXPECT_TRUE(log.texts().empty());
}

TEST_F(LookupTest, ByNameIsExactAndFirstInFileOrder) {
  LocationDefinition definition = over({
      "<Service-Provider-Connection-Information-Entry><Host-Name>unnamed</Host-Name>"
      "</Service-Provider-Connection-Information-Entry>",
      entryXml("US", "", "Profile_1", "first"),
      entryXml("US", "", "Profile_1", "second"),
  });
  EXPECT_EQ(definition.getServiceDestination(std::string("Profile_1")).getXHostName(), "first");
  // An entry without a service destination is found under the empty name.
  EXPECT_EQ(definition.getServiceDestination(std::string("")).getXHostName(), "unnamed");
  vesktest::LogCapture log(2);
  EXPECT_EQ(definition.getServiceDestination(std::string("profile_1")), ConnectionInfoEntry());
  EXPECT_EQ(log.texts(), std::vector<std::string>{"vesk:[WARNING] msg:Entry profile_1 not Found"});
}

// Building a definition over a missing file succeeds; the error appears when a lookup tries to
// parse. The two destination lookups log one SEVERE line each, so the first failure is not
// remembered and the second call tries the parse again.
TEST_F(LookupTest, LookupsOfAnUnreadableFileReturnNotFound) {
  LocationDefinition definition("", root.connectivityDir() + "/missing.xml");
  vesktest::LogCapture log(1);
  EXPECT_EQ(definition.getServiceDestination(std::string("Profile")), ConnectionInfoEntry());
  EXPECT_EQ(definition.getServiceDestination(URL("http://dest/")), ConnectionInfoEntry());
  EXPECT_TRUE(definition.getServiceDestinationAliasList("P").empty());
  EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE] msg:Error Searching Service Destination").size(), 2u);
  EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE] msg:Exception list Service Desination").size(), 1u);
}

// The list is sorted and names repeated in the file appear once. With the preference on, names
// starting with "Edge_" plus the prefix come first. For the prefix "" the second part covers all
// five distinct names, including the two edge names already listed, which gives seven. The value
// must be exactly "YES"; "yes" has no effect.
TEST_F(LookupTest, AliasListOrderWithAndWithoutEdgePreference) {
  const std::vector<std::string> names = {"Profile_1", "Upload",       "Edge_Profile_1",
                                          "Profile",   "Edge_Profile", "Profile"};
  std::vector<std::string> entries;
  for (const std::string& name : names) entries.push_back(entryXml("US", "", name));
  struct Case {
    const char* prefix;
    const char* preferEdge;
    std::vector<std::string> expected;
  } cases[] = {
      {"Profile", "PREFER_EDGE = YES\n", {"Edge_Profile", "Edge_Profile_1", "Profile", "Profile_1"}},
      {"Profile", "PREFER_EDGE = yes\n", {"Profile", "Profile_1"}},
      {"Profile", "PREFER_EDGE = NO\n", {"Profile", "Profile_1"}},
      {"Profile", "", {"Profile", "Profile_1"}},
      {"",
       "PREFER_EDGE = YES\n",
       {"Edge_Profile", "Edge_Profile_1", "Edge_Profile", "Edge_Profile_1", "Profile", "Profile_1", "Upload"}},
      {"Nothing", "PREFER_EDGE = YES\n", {}},
  };
  LocationDefinition definition = over(entries);
  for (const Case& c : cases) {
    // The definition stays the same through all cases, so the preference has to be read again at
    // each call for the results to change.
    preferEdge(c.preferEdge);
    EXPECT_EQ(definition.getServiceDestinationAliasList(c.prefix), c.expected) << c.prefix << " " << c.preferEdge;
  }
}

TEST_F(LookupTest, AddressLookupAndCompletion) {
  LocationDefinition definition = over({
      entryXml("US", "", "D", "DEST", "443", {"https"}, "/x"),
      entryXml("US", "", "V6", "", "", {}, "", "fe80::1"),
  });
  // The match ignores case, since the file says DEST. The result is built from the URL, not from
  // the entry: it has the URL's host and its path without the query, while port 443 and https from
  // the file are left out.
  const ConnectionInfoEntry byHost = definition.getServiceDestinationIP(URL("http://dest:8080/a/b?q=1"));
  ConnectionInfoEntry expected;
  expected.setXHostName("dest");
  expected.setXURI("/a/b");
  EXPECT_EQ(byHost, expected);
  // The brackets around an IPv6 address do not prevent a match here, whereas the scored URL lookup
  // gives 0 for the same kind of address.
  EXPECT_EQ(definition.getServiceDestinationIP(URL("http://[fe80::1]/v")).getXHostName(), "[fe80::1]");
  vesktest::LogCapture log(2);
  EXPECT_EQ(definition.getServiceDestinationIP(URL("http://unknown/")), ConnectionInfoEntry());
  EXPECT_EQ(log.texts(), std::vector<std::string>{"vesk:[WARNING] msg:Hostname unknown not Found"});

  ConnectionInfoEntry entry = definition.getServiceDestination(std::string("D"));
  // This URL has a query but no path, so the entry keeps "/x", and without a port in the URL it
  // keeps 443. The transports are still replaced by the URL's protocol.
  definition.fillConnectionInfoEntry(&entry, URL("http://dest?x"));
  EXPECT_EQ(entry.getXURI(), "/x");
  EXPECT_EQ(entry.getXPort(), 443);
  EXPECT_EQ(entry.getXSupportedTransports(), std::vector<std::string>{"http"});
}

// Runs in a process of its own (one test case a process), where no root data directory was set.
TEST(LookupWithoutRoot, AliasListFailsBeforeAnyParse) {
  VESK_NEEDS_FRESH_PROCESS();
  LocationDefinition definition("", true);
  // Starts after the construction, so lines logged there do not count. The single SEVERE line then
  // shows that the lookup stopped at the missing root directory and logged no separate parse
  // error.
  vesktest::LogCapture log(1);
  EXPECT_TRUE(definition.getServiceDestinationAliasList("Profile").empty());
  const std::vector<std::string> severe = log.textsStartingWith("vesk:[SEVERE] msg:");
  ASSERT_FALSE(severe.empty());
  EXPECT_EQ(
      severe.back().rfind("vesk:[SEVERE] msg:Exception list Service Desination exception:Cmn.NoRootDataDirectory", 0),
      0u);
  EXPECT_EQ(severe.size(), 1u);
}
