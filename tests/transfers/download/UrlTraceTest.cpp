// Every trace line that carries a URL shows it without its user information, whichever
// operation writes it: each case drives a real operation against a loopback server with a URL
// whose user information holds a secret, then looks for the line and for the secret.
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cmn/Config.h"
#include "cmn/DownloadPackage.h"
#include "cmn/HTTPTransport.h"
#include "cmn/UploadManager.h"
#include "common/HttpPeer.h"
#include "common/LocationTestData.h"
#include "common/LogCapture.h"
#include "common/NamespaceRunner.h"
#include "common/RootDataDir.h"
#include "common/SecretTrace.h"
#include "common/TempDir.h"
#include "common/VeskFailure.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivityService.h"
#include "conn/ServiceProviderUpdater.h"
#include "conn/URL.h"
#include "transfers/upload/UploadTestSupport.h"

namespace {

using veskl::Config;
using veskl::ConnectivityPath;
using veskl::ConnectivityService;
using veskl::URL;
using vesktest::HttpPeer;
using vesktest::PeerResponse;
using vesktest::RootDataDir;

const std::string SECRET = "s3cretpw";

PeerResponse answer(int status, const std::string& location = "") {
  PeerResponse r;
  r.status = status;
  r.body = "answer\n";
  if (!location.empty()) r.headers = {{"Location", location}};
  return r;
}

// A URL of the server whose user information is a user and the secret ("user:secret@"), or
// only a token (a URL object reads a ":" in the authority as the port's start).
std::string withUser(const HttpPeer& server, const std::string& path, bool token = false) {
  return "http://" + (token ? "agent-" + SECRET : "agent:" + SECRET) + "@127.0.0.1:" + std::to_string(server.port()) +
         path;
}

// A root whose provider file lists the server as "Profile".
void provideServer(const RootDataDir& root, const HttpPeer& server) {
  root.settleProvider();
  root.write("conn/serviceProviderDravikLocationDefinition.xml",
             vesktest::providerXml(
                 {vesktest::entryXml("US", "", "Profile", "127.0.0.1", std::to_string(server.port()), {"http"}, "/")}));
}

// A provider file update due by age, fetched from location.
void updateFrom(const RootDataDir& root, const std::string& location) {
  root.writeConnect("_Dravik." + Config::SP_LOCATION_DEFINITION_FILE + " = spDravik.xml\n_Dravik." +
                    Config::SP_LOCATION_URL + " = " + location + "\n_Dravik." + Config::SP_UPDATE_INIT +
                    " = 1700000000000\n");
  root.write("conn/spDravik.xml", vesktest::providerXml({vesktest::entryXml("US", "", "Profile")}));
  const long old = static_cast<long>(std::time(nullptr)) - 40 * 86400;
  utimbuf times{old, old};
  utime((root.connectivityDir() + "/spDravik.xml").c_str(), &times);
  veskl::ServiceProviderUpdater updater("");
  vesktest::veskFailureOf([&] { updater.updateIfRequired(false); });
}

void download(const RootDataDir& root, const HttpPeer& server, const std::string& url) {
  provideServer(root, server);
  const vesktest::TempDir target;
  veskl::DownloadPackage package;
  package.setDownloadURL(url);
  package.setSize(7);
  const ConnectivityPath path = ConnectivityService::openPath("", URL(server.url("/")));
  veskl::HTTPTransport transport({&package}, nullptr, target.path(), &path);
  vesktest::veskFailureOf([&] { transport.download(); });
}

struct Case {
  const char* line;  // the start of the message of the line that carries the URL
  std::function<void(const RootDataDir&, HttpPeer&)> run;
};

// Inside a private namespace whose hosts file resolves the authority with the token, so that
// each operation goes as far as a real host name would take it.
void expectNoUserInformationTraced() {
  const std::vector<Case> cases = {
      {"OpenPath input:",
       [](const RootDataDir&, HttpPeer& server) {
         vesktest::veskFailureOf([&] { ConnectivityService::openPath("", URL(withUser(server, "/", true))); });
       }},
      {"AddDestination input:",
       [](const RootDataDir& root, HttpPeer& server) {
         provideServer(root, server);
         ConnectivityPath path = ConnectivityService::openPath("", URL(server.url("/")));
         vesktest::veskFailureOf([&] { path.addDestination(URL(withUser(server, "/x", true))); });
       }},
      {"SP Downloading is failed:",
       [](const RootDataDir& root, HttpPeer& server) {
         server.route("/sp.xml", answer(404));
         updateFrom(root, withUser(server, "/sp.xml", true));
       }},
      {"Redirect refused:",
       [](const RootDataDir& root, HttpPeer& server) {
         server.route("/sp.xml", answer(302, "ftp://agent-" + SECRET + "@127.0.0.1/moved"));
         updateFrom(root, server.url("/sp.xml"));
       }},
      {"Redirected to ",
       [](const RootDataDir& root, HttpPeer& server) {
         server.route("/pkg.bin", answer(302, withUser(server, "/next.bin")));
         server.route("/next.bin", answer(200));
         download(root, server, server.url("/pkg.bin"));
       }},
      {"Calling prepareHttpTransport with URL:",
       [](const RootDataDir& root, HttpPeer& server) {
         server.route("/pkg.bin", answer(200));
         download(root, server, withUser(server, "/pkg.bin", true));
       }},
      {"Location:",
       [](const RootDataDir& root, HttpPeer& server) {
         provideServer(root, server);
         server.route("/first", answer(302, withUser(server, "/moved")));
         const std::string file = root.file("payload.bin");
         std::ofstream(file) << "payload";
         const vesktest::DataPortPtr port = vesktest::dataPort(
             {{vesktest::post(server.url(""), "/first", {}, {vesktest::filePart("file", "a.bin")})}});
         ConnectivityPath path = ConnectivityService::openPath("", "Profile");
         std::unique_ptr<veskl::UploadManager> upload(
             veskl::UploadManager::createUploadInstance(file, port.get(), &path));
         vesktest::veskFailureOf([&] { upload->upload(); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RootDataDir root;
    HttpPeer server;
    vesktest::LogCapture log;
    c.run(root, server);
    bool found = false;
    for (const std::string& text : log.texts()) {
      const std::size_t at = text.find(c.line);
      if (at == std::string::npos) continue;
      found = true;
      EXPECT_NE(text.find("***@", at), std::string::npos) << text;
    }
    EXPECT_TRUE(found) << "no line with " << c.line;
    EXPECT_TRUE(vesktest::secretNotTraced(log, SECRET));
  }
}

TEST(UrlTrace, NoTraceLineShowsTheUserInformationOfAUrl) {
  VESK_IN_NAMESPACE(std::string(vesktest::TEST_HOSTS) + "127.0.0.1 agent-" + SECRET + "@127.0.0.1\n",
                    expectNoUserInformationTraced);
}

}  // namespace
