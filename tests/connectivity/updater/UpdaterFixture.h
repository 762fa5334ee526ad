// A root data directory whose Dravik provider file "spDravik.xml" is kept by an updater of the
// test's own, a loopback HTTP server serving new provider files, and what the tests read back:
// the update marker, the provider file, its time and companions.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <string>
#include <vector>

#include "cmn/Config.h"
#include "common/FileContent.h"
#include "common/HttpPeer.h"
#include "common/LocationTestData.h"
#include "common/LogCapture.h"
#include "common/RootDataDir.h"
#include "conn/ServiceProviderUpdater.h"

namespace vesktest {

constexpr long DAY = 86400;
// A server time well in the past, as a provider file on the server has.
constexpr long long SERVER_TIME = 1700000000;

inline long now() { return static_cast<long>(std::time(nullptr)); }

class UpdaterTest : public ::testing::Test {
 protected:
  UpdaterTest() { configure(""); }

  // The connectivity file: the provider file's name, then lines.
  void configure(const std::string& lines) const {
    root.writeConnect("_Dravik." + veskl::Config::SP_LOCATION_DEFINITION_FILE + " = spDravik.xml\n" + lines);
  }
  // A line of the Dravik provider.
  static std::string line(const std::string& key, const std::string& value) {
    return "_Dravik." + key + " = " + value + "\n";
  }
  // The provider file under the first location key, a check recorded at SERVER_TIME and the
  // file due by age.
  void configureDueByAge(const std::string& url, const std::string& more = "") const {
    configure(line(veskl::Config::SP_LOCATION_URL, url) +
              line(veskl::Config::SP_UPDATE_INIT, std::to_string(SERVER_TIME) + "000") + more);
    writeProvider(providerText("old"));
    setProviderTime(now() - 40 * DAY);
  }

  std::string property(const std::string& key) const {
    return veskl::Config(veskl::Config::CONNECT).getProperty("Dravik", key);
  }
  std::string marker() const { return property(veskl::Config::SP_UPDATE_INIT); }

  std::string conn(const std::string& name) const { return root.connectivityDir() + "/" + name; }
  std::string providerPath() const { return conn("spDravik.xml"); }
  std::string provider() const { return readFile(providerPath()); }
  std::string localCopy() const { return readFile(conn("serviceProviderDravikLocationDefinition.xml")); }
  void writeProvider(const std::string& content) const { root.write("conn/spDravik.xml", content); }
  static bool exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
  }
  long providerTime() const {
    struct stat status {};
    return stat(providerPath().c_str(), &status) == 0 ? static_cast<long>(status.st_mtime) : -1;
  }
  void setProviderTime(long time) const {
    utimbuf times{time, time};
    utime(providerPath().c_str(), &times);
  }

  // A provider file whose Profile entry carries tag as its URI, and more entries.
  static std::string providerText(const std::string& tag, const std::vector<std::string>& more = {}) {
    std::vector<std::string> entries = {entryXml("US", "", "Profile", "127.0.0.1", "8080", {"http"}, "/" + tag)};
    entries.insert(entries.end(), more.begin(), more.end());
    return providerXml(entries);
  }
  static PeerResponse file(const std::string& content, long long lastModified = SERVER_TIME + 100) {
    PeerResponse answer;
    answer.body = content;
    answer.lastModified = lastModified;
    return answer;
  }
  static PeerResponse status(int code, const HeaderList& headers = {}) {
    PeerResponse answer;
    answer.status = code;
    answer.headers = headers;
    answer.body = "status page\n";
    return answer;
  }
  // The targets the server was asked for, in order.
  std::vector<std::string> targets() {
    std::vector<std::string> seen;
    for (const PeerRequest& request : server.requests()) seen.push_back(request.target);
    return seen;
  }

  RootDataDir root;
  HttpPeer server;
};

}  // namespace vesktest
