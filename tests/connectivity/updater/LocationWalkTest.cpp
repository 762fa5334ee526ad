// Which download locations an update tries, in which order, and which failures move on to the
// next; the provider file's own SP_Config_1 entry as a fallback and as an announced location.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmn/Config.h"
#include "cmn/VeskMessage.h"
#include "common/LocationTestData.h"
#include "common/TestCertificates.h"
#include "common/VeskFailure.h"
#include "connectivity/updater/UpdaterFixture.h"

using veskl::Config;
using veskl::ServiceProviderUpdater;
using veskl::VeskException;
using veskl::VeskMessage;
using vesktest::entryXml;

namespace {

using Targets = std::vector<std::string>;

class LocationWalkTest : public vesktest::UpdaterTest {
 protected:
  // A first update (marker "NO") with the given location lines.
  void locations(const std::string& lines) const {
    configure(line(Config::SP_UPDATE_INIT, "NO") + lines);
    writeProvider(providerText("old"));
  }
  std::string key(int index) const {
    return index == 0 ? Config::SP_LOCATION_URL : Config::SP_LOCATION_URL + "_" + std::to_string(index);
  }
  // The local copy the fallback reads, listing entries.
  void localCopyWith(const std::vector<std::string>& entries) const {
    root.write("conn/serviceProviderDravikLocationDefinition.xml", vesktest::providerXml(entries));
  }
};

}  // namespace

TEST_F(LocationWalkTest, GapsDoNotEndTheListAndFailuresMoveOn) {
  server.route("/ok", file(providerText("new")));
  server.route("/error", status(500));
  server.route("/denied", status(401));
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> keys;
    Targets asked;
    int failure;  // 0: updated; else the id nested in the failure
    std::string keyAfter;
  };
  const Case cases[] = {
      {"only the key with 3", {{3, "/ok"}}, {"/ok", "/ok"}, 0, "SP_LOCATION_URL_3"},
      {"permanent error, then the next key",
       {{0, "/error"}, {1, "/ok"}},
       {"/error", "/ok", "/ok"},
       0,
       "SP_LOCATION_URL_1"},
      {"temporary error, a gap, then the last key",
       {{0, "/denied"}, {9, "/ok"}},
       {"/denied", "/ok", "/ok"},
       0,
       "SP_LOCATION_URL_9"},
      {"every location fails",
       {{2, "/error"}, {5, "/denied"}},
       {"/error", "/denied"},
       VeskMessage::ConnServiceProviderConfigTemporaryError,
       "SP_LOCATION_URL_9"},
      {"an invalid location stops the walk",
       {{0, "/error"}, {1, "no scheme"}, {2, "/ok"}},
       {"/error"},
       VeskMessage::ConnInvalidURL,
       "SP_LOCATION_URL_1"},
  };
  for (const Case& c : cases) {
    std::string lines;
    for (const auto& [index, target] : c.keys)
      lines += line(key(index), target[0] == '/' ? server.url(target) : target);
    locations(lines);
    server.clearRequests();
    ServiceProviderUpdater updater("");
    if (c.failure == 0) {
      updater.updateIfRequired(false);
      EXPECT_EQ(provider(), providerText("new")) << c.name;
    } else {
      try {
        updater.updateIfRequired(false);
        ADD_FAILURE() << c.name << ": no failure";
      } catch (VeskException& e) {
        EXPECT_EQ(e.getVeskMessage().getIdAsInt(), VeskMessage::ConnServiceProviderConfigTemporaryError) << c.name;
        EXPECT_EQ(e.getVeskMessage().getText(), "updateIfRequired()") << c.name;
        EXPECT_TRUE(e.nestedContainsErrorId(c.failure)) << c.name;
      }
    }
    EXPECT_EQ(targets(), c.asked) << c.name;
    EXPECT_EQ(updater.getLocationUrlKey(), c.keyAfter) << c.name;
  }
}

TEST_F(LocationWalkTest, WithoutLocationKeysTheFileOwnEntryIsUsedAndStored) {
  server.route("/sp.xml", file(providerText("new")));
  localCopyWith({entryXml("US", "", "SP_Config_1", "127.0.0.1", std::to_string(server.port()), {"http"}, "/sp.xml")});
  locations("");
  ServiceProviderUpdater updater("");
  updater.updateIfRequired(false);
  EXPECT_EQ(provider(), providerText("new"));
  EXPECT_EQ(property(Config::SP_LOCATION_URL), server.url("/sp.xml"));
  EXPECT_FALSE(updater.isLocationUrlChanged());
}

TEST_F(LocationWalkTest, TheFallbackPrefersHttpsInAnyCase) {
  const vesktest::TestCertificates certs;
  root.write("TrustList.pem", certs.caPem());
  vesktest::HttpPeer secure(certs.signedForLoopback());
  secure.route("/sp.xml", file(providerText("new")));
  localCopyWith(
      {entryXml("US", "", "SP_Config_1", "127.0.0.1", std::to_string(secure.port()), {"http", "HTTPS"}, "/sp.xml")});
  locations("");
  ServiceProviderUpdater updater("");
  updater.updateIfRequired(false);
  EXPECT_EQ(provider(), providerText("new"));
  EXPECT_EQ(property(Config::SP_LOCATION_URL), secure.url("/sp.xml"));
}

TEST_F(LocationWalkTest, NoLocationAtAll) {
  localCopyWith({entryXml("US", "", "Profile")});
  locations("");
  vesktest::LogCapture log;
  ServiceProviderUpdater updater("");
  try {
    updater.updateIfRequired(false);
    ADD_FAILURE() << "no failure";
  } catch (VeskException& e) {
    EXPECT_EQ(e.getVeskMessage().getText(), "updateIfRequired()");
    EXPECT_TRUE(e.nestedContainsErrorId(VeskMessage::ConnDestinationNotResolved));
  }
  EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE] msg:No Service Provider Destination Found").size(), 1u);
  EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE] msg:Caught updateIfRequired Exception: ").size(), 1u);
}

TEST_F(LocationWalkTest, AnnouncedLocationsAreAdoptedUnlessTheLocationIsAnAddress) {
  const std::string port = std::to_string(server.port());
  const std::string announcedPort = std::to_string(server.port() + 1);
  struct Case {
    const char* name;
    std::string location;
    std::string announcedHost;
    std::string announcedPortText;
    std::vector<std::string> transports;
    std::string storedAfter;
  };
  const std::string byName = "http://localhost:" + port + "/sp.xml";
  const Case cases[] = {
      {"a host name moves to the announced https location",
       byName,
       "127.0.0.1",
       announcedPort,
       {"http", "HTTPS"},
       "https://127.0.0.1:" + announcedPort + "/sp.xml"},
      {"http only", byName, "127.0.0.1", announcedPort, {"http"}, "http://127.0.0.1:" + announcedPort + "/sp.xml"},
      {"an address stays", server.url("/sp.xml"), "localhost", announcedPort, {"http"}, server.url("/sp.xml")},
      {"the same location", byName, "localhost", port, {"http"}, byName},
  };
  for (const Case& c : cases) {
    const std::string announcing = providerText(
        "new", {entryXml("US", "", "SP_Config_1", c.announcedHost, c.announcedPortText, c.transports, "/sp.xml")});
    server.route("/sp.xml", file(announcing));
    locations(line(key(2), c.location));
    ServiceProviderUpdater updater("");
    updater.updateIfRequired(false);
    EXPECT_EQ(provider(), announcing) << c.name;
    EXPECT_EQ(property(key(2)), c.storedAfter) << c.name;
    EXPECT_EQ(updater.getLocationUrl().toString(), c.storedAfter) << c.name;
  }
}

TEST_F(LocationWalkTest, AFileFetchedOverHttpsNeverMovesTheLocationToHttp) {
  const vesktest::TestCertificates certs;
  root.write("TrustList.pem", certs.caPem());
  vesktest::HttpPeer secure(certs.signedForLoopback());
  const std::string location = "https://localhost:" + std::to_string(secure.port()) + "/sp.xml";
  const std::string announcedPort = std::to_string(secure.port() + 1);
  struct Case {
    const char* name;
    std::vector<std::string> transports;
    std::string storedAfter;
  };
  const Case cases[] = {
      {"http only stays https", {"http"}, location},
      {"https is adopted", {"http", "https"}, "https://127.0.0.1:" + announcedPort + "/sp.xml"},
  };
  for (const Case& c : cases) {
    const std::string announcing =
        providerText("new", {entryXml("US", "", "SP_Config_1", "127.0.0.1", announcedPort, c.transports, "/sp.xml")});
    secure.route("/sp.xml", file(announcing));
    locations(line(key(0), location));
    ServiceProviderUpdater updater("");
    updater.updateIfRequired(false);
    EXPECT_EQ(provider(), announcing) << c.name;
    EXPECT_EQ(property(key(0)), c.storedAfter) << c.name;
    EXPECT_EQ(updater.getLocationUrl().toString(), c.storedAfter) << c.name;
  }
}

// The announced entry is read in the same pass over the new file that makes the local copy:
// wherever it stands, and whether or not the copy keeps it, the first one is adopted; one outside
// the block, or in a file that does not parse as a whole, is not.
TEST_F(LocationWalkTest, TheAnnouncedEntryIsFoundWhereverItStands) {
  const std::string byName = "http://localhost:" + std::to_string(server.port()) + "/sp.xml";
  const std::string announcedPort = std::to_string(server.port() + 1);
  const auto announcing = [&](const std::string& country, const std::string& host) {
    return entryXml(country, "", "SP_Config_1", host, announcedPort, {"http"}, "/sp.xml");
  };
  const std::string kept = entryXml("US", "", "Profile", "127.0.0.1", "8080", {"http"}, "/new");
  const std::string other = entryXml("DE", "", "Profile", "de.test", "80", {"http"}, "/p");
  const std::string adopted = "http://127.0.0.1:" + announcedPort + "/sp.xml";
  struct Case {
    const char* name;
    std::string body;
    std::string storedAfter;
    std::string line;  // the lookup's WARNING or SEVERE line, "" for none
  };
  const std::string notFound = "vesk:[WARNING] msg:Entry SP_Config_1 not Found";
  const std::string parseFailed = "vesk:[SEVERE] msg:Error Searching Service Destination";
  const Case cases[] = {
      {"first, kept by the copy", vesktest::providerXml({announcing("US", "127.0.0.1"), kept, other}), adopted, ""},
      {"between entries the copy leaves out",
       vesktest::providerXml({kept, other, announcing("DE", "127.0.0.1"), other}), adopted, ""},
      {"last", vesktest::providerXml({kept, other, announcing("DE", "127.0.0.1")}), adopted, ""},
      {"the first of two", vesktest::providerXml({kept, announcing("DE", "127.0.0.1"), announcing("US", "localhost")}),
       adopted, ""},
      {"none", vesktest::providerXml({kept, other}), byName, notFound},
      {"after the block", vesktest::providerXml({kept, other}) + announcing("DE", "127.0.0.1") + "\n", byName,
       notFound},
      {"a flag that never closes",
       "<FTP-Supported>true\n" + vesktest::providerXml({kept, announcing("DE", "127.0.0.1")}), byName, parseFailed},
  };
  for (const Case& c : cases) {
    server.route("/sp.xml", file(c.body));
    locations(line(key(2), byName));
    vesktest::LogCapture log(2);
    ServiceProviderUpdater updater("");
    updater.updateIfRequired(false);
    EXPECT_EQ(provider(), c.body) << c.name;
    EXPECT_NE(localCopy().find("/new"), std::string::npos) << c.name;
    EXPECT_EQ(localCopy().find("de.test"), std::string::npos) << c.name;
    EXPECT_EQ(property(key(2)), c.storedAfter) << c.name;
    for (const std::string& text : {notFound, parseFailed})
      EXPECT_EQ(log.textsStartingWith(text).size(), text == c.line ? 1u : 0u) << c.name << ": " << text;
  }
}

TEST_F(LocationWalkTest, AnAbsorbedFailureEndsTheWalkAsAnUpdate) {
  server.route("/sp.xml", file(providerText("new")));
  // The policy refuses the https location when its path is opened: that failure is cleaned up
  // and recorded, and the location after it is not tried.
  locations("SUPT_TRANSPORT_HTTPS = NO\n" + line(key(0), "https://127.0.0.1:1/sp.xml") +
            line(key(1), server.url("/sp.xml")));
  ServiceProviderUpdater updater("");
  updater.updateIfRequired(false);
  EXPECT_EQ(marker(), "1000");
  EXPECT_EQ(provider(), providerText("old"));
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(updater.getLocationUrlKey(), "SP_LOCATION_URL");
}
