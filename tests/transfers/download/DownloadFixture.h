// A download against the loopback HTTP server: a root data directory whose provider file lists
// the server, a connectivity path opened to it, a target directory, and package records that
// live as long as the test.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "cmn/Config.h"
#include "cmn/DownloadCriteria.h"
#include "cmn/DownloadPackage.h"
#include "cmn/HTTPTransport.h"
#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "common/HttpPeer.h"
#include "common/LocationTestData.h"
#include "common/RootDataDir.h"
#include "common/TempDir.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivityService.h"
#include "conn/URL.h"

namespace vesktest {

inline int idOf(const veskl::VeskException& e) { return e.getVeskMessage().getIdAsInt(); }
inline std::string textOf(const veskl::VeskException& e) { return e.getVeskMessage().getText(); }
inline std::string resource(const std::string& key) { return veskl::VeskMessage::getString(key); }

inline PeerResponse bodyOf(std::string text) {
  PeerResponse r;
  r.body = std::move(text);
  return r;
}

inline PeerResponse generatedBody(long long size) {
  PeerResponse r;
  r.bodySize = size;
  return r;
}

inline PeerResponse answer(int status, HeaderList headers = {}, std::string body = "") {
  PeerResponse r;
  r.status = status;
  r.headers = std::move(headers);
  r.body = std::move(body);
  return r;
}

// The names in a directory, "." and ".." left out.
inline std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  DIR* stream = opendir(dir.c_str());
  if (stream == nullptr) return names;
  while (const dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(stream);
  return names;
}

class DownloadTest : public ::testing::Test {
 protected:
  // Retries wait nothing unless a test asks for it.
  explicit DownloadTest(const std::string& base = "", const std::string& connect = "")
      : root("DOWNLOAD_RETRY_WAIT_TIME = 0\n" + base, connect) {
    root.settleProvider();
    root.write("conn/serviceProviderDravikLocationDefinition.xml",
               providerXml({entryXml("US", "", "Update_Order", "127.0.0.1", std::to_string(server.port()), {"http"})}));
  }

  // Replaces the base properties after the defaults of the fixture.
  void setBase(const std::string& base) const {
    root.writeBase(veskl::Config::CONNECTIVITY_CONFIG_DIR + " = " + root.connectivityDir() +
                   "\nDOWNLOAD_RETRY_WAIT_TIME = 0\n" + base);
  }

  // A path opened for pathURL, the server's root unless a test points it elsewhere.
  veskl::ConnectivityPath openPath() const {
    return veskl::ConnectivityService::openPath("", veskl::URL(pathURL.empty() ? server.url("/") : pathURL));
  }

  veskl::DownloadPackage& add(const std::string& serverPath, long size, bool compareSize = true) {
    veskl::DownloadPackage& package = packages.emplace_back();
    package.setDownloadURL(server.url(serverPath));
    package.setSize(size);
    package.setCompareSizeEnabled(compareSize);
    return package;
  }

  std::vector<veskl::DownloadPackage*> list() {
    std::vector<veskl::DownloadPackage*> result;
    for (veskl::DownloadPackage& package : packages) result.push_back(&package);
    return result;
  }

  // Downloads every package into location (the target directory unless given); the exception
  // download() threw, or none.
  std::optional<veskl::VeskException> run(const veskl::DownloadCriteria* criteria = nullptr,
                                          const std::optional<std::string>& location = std::nullopt) {
    const veskl::ConnectivityPath path = openPath();
    veskl::HTTPTransport transport(list(), criteria, location.value_or(target.path()), &path);
    try {
      transport.download();
    } catch (const veskl::VeskException& e) {
      return e;
    }
    return std::nullopt;
  }

  RootDataDir root;
  HttpPeer server;
  TempDir target;
  std::deque<veskl::DownloadPackage> packages;
  std::string pathURL;
};

}  // namespace vesktest
