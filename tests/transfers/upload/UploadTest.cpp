#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "cmn/Config.h"
#include "cmn/HTTPClientUpload.h"
#include "cmn/PlatformExtensionIfc.h"
#include "cmn/UploadManager.h"
#include "cmn/VeskMessage.h"
#include "common/CurlOptionRefusal.h"
#include "common/HttpPeer.h"
#include "common/LogCapture.h"
#include "common/SecretTrace.h"
#include "common/TestCertificates.h"
#include "common/TinyProxy.h"
#include "common/VeskFailure.h"
#include "conn/ConnectivityService.h"
#include "transfers/upload/UploadTestSupport.h"

using testing::HasSubstr;
using veskl::ConnectivityPath;
using veskl::ConnectivityService;
using veskl::HTTPClientUpload;
using veskl::UploadManager;
using veskl::VeskMessage;
using vesktest::Expected;
using vesktest::PeerResponse;

namespace {

const std::string PASSWORD = "pr0xy-Secret";
const std::string HANDLE = "uploadProxyHandle";

std::string sha256(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  std::string out;
  const char* digits = "0123456789abcdef";
  for (unsigned char c : digest) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

PeerResponse answer(int status, const std::string& location = "", double readDelay = 0) {
  PeerResponse r;
  r.status = status;
  r.body = "answer " + std::to_string(status);
  if (!location.empty()) r.headers = {{"Location", location}};
  r.readDelay = readDelay;
  return r;
}

int count(const std::vector<vesktest::PeerRequest>& seen, const std::string& target) {
  int n = 0;
  for (const auto& r : seen) n += r.target == target ? 1 : 0;
  return n;
}

bool anyLineHas(const vesktest::LogCapture& log, const std::string& text) {
  for (const std::string& line : log.texts())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class UploadTest : public ::testing::Test {
 protected:
  UploadTest() : root("UPLOAD_MAX_RETRIES = 1\n") {
    root.write("conn/serviceProviderDravikLocationDefinition.xml",
               vesktest::providerXml({vesktest::entryXml("US", "", "Profile", "127.0.0.1", "80", {"http"}, "/")}));
    root.write("TrustList.pem", certs.caPem());
    root.settleProvider();
    file = root.file("payload.bin");
    content = vesktest::patternBody(300000) + "tail";
    std::ofstream(file, std::ios::binary) << content;
  }

  void base(const std::string& text) const {
    root.writeBase("CONNECTIVITY_CONFIG_DIR = " + root.connectivityDir() + "\n" + text);
  }

  // Posts the data port over a path opened now; the failure or none.
  std::optional<VeskMessage> run(const vesktest::DataPortPtr& port, HTTPClientUpload** keep = nullptr) {
    ConnectivityPath path = ConnectivityService::openPath("", "Profile");
    std::unique_ptr<UploadManager> upload(UploadManager::createUploadInstance(file, port.get(), &path));
    if (keep != nullptr) *keep = static_cast<HTTPClientUpload*>(upload.get());
    return vesktest::veskFailureOf([&] { upload->upload(); });
  }

  // One detail: the exchange under test on /first, then a completing one on /second.
  vesktest::DataPortPtr twoExchanges(const std::string& host, const Expected& expected) {
    return vesktest::dataPort(
        {{vesktest::post(host, "/first", expected, {vesktest::filePart("file", "a.bin")}),
          vesktest::post(host, "/second", {{200, 1, 1}}, {vesktest::filePart("file", "a.bin")})}});
  }

  vesktest::TestCertificates certs;
  vesktest::RootDataDir root;
  std::string file;
  std::string content;
};

TEST_F(UploadTest, FactoryRefusesBadRequestsInOrder) {
  ConnectivityPath path = ConnectivityService::openPath("", "Profile");
  const vesktest::DataPortPtr port = vesktest::dataPort({});
  const vesktest::DataPortPtr secure = vesktest::dataPort({}, 2);
  const vesktest::DataPortPtr other = vesktest::dataPort({}, 1);
  const std::string exact = root.file("exact.bin");
  const std::string over = root.file("over.bin");
  std::ofstream(exact).close();
  std::ofstream(over).close();
  ASSERT_EQ(truncate(exact.c_str(), UploadManager::MAX_FILE_SIZE), 0);
  ASSERT_EQ(truncate(over.c_str(), UploadManager::MAX_FILE_SIZE + 1), 0);
  vesktest::LogCapture log;
  EXPECT_VESK_FAILURE(UploadManager::createUploadInstance("", port.get(), &path), VeskMessage::GenParameterError,
                      "data (null)");
  EXPECT_VESK_FAILURE(UploadManager::createUploadInstance(root.file("missing"), nullptr, &path),
                      VeskMessage::GenParameterError, "dataPort (null)");
  EXPECT_VESK_FAILURE(UploadManager::createUploadInstance(file, port.get(), nullptr), VeskMessage::GenParameterError,
                      "path (null)");
  EXPECT_VESK_FAILURE(UploadManager::createUploadInstance(over, port.get(), &path),
                      VeskMessage::PrsBulkFileExceedMaximum, over);
  EXPECT_VESK_FAILURE(UploadManager::createUploadInstance("", {1}, port.get(), &path), VeskMessage::PrsBulkFileNotExist,
                      "");
  EXPECT_VESK_FAILURE(UploadManager::createUploadInstance(file, other.get(), &path),
                      VeskMessage::CmnTransportNotSupported, "");
  EXPECT_TRUE(anyLineHas(log, "Unexpected transport: 1"));
  EXPECT_TRUE(anyLineHas(log, "Tire3 file size exceeds 250M"));
  EXPECT_EQ(log.textsStartingWith("vesk:[WARNING] msg:Error creating upload instance.").size(), 6u);
  for (const auto* accepted : {port.get(), secure.get()}) {
    std::unique_ptr<UploadManager> upload(UploadManager::createUploadInstance(exact, accepted, &path));
    EXPECT_NE(dynamic_cast<HTTPClientUpload*>(upload.get()), nullptr);
  }
}

TEST_F(UploadTest, ReceiverSeesTheFormPartsTheFileAndTheEncodedFields) {
  vesktest::HttpPeer server;
  server.route("/upload", answer(200));
  const vesktest::DataPortPtr port = vesktest::dataPort({{vesktest::post(
      server.url(""), "/upload", {{200, 1, 1}},
      {vesktest::filePart("upfile", "announced.dat"),
       vesktest::encodedPart("fields", "application/x-www-form-urlencoded", {{"a", "1"}, {"b", "2"}})})}});
  ASSERT_FALSE(run(port));
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].header("User-Agent"), "vesk-upload-test");
  EXPECT_THAT(seen[0].header("Content-Type"), testing::StartsWith("multipart/form-data; boundary="));
  ASSERT_EQ(seen[0].parts.size(), 2u);
  EXPECT_EQ(seen[0].parts[0].name, "upfile");
  EXPECT_EQ(seen[0].parts[0].fileName, "announced.dat");
  EXPECT_EQ(seen[0].parts[0].size, static_cast<long long>(content.size()));
  EXPECT_EQ(seen[0].parts[0].sha256, sha256(content));
  EXPECT_EQ(seen[0].parts[1].name, "fields");
  EXPECT_EQ(seen[0].parts[1].fileName, "");
  EXPECT_EQ(seen[0].parts[1].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].parts[1].content, "a%3D1%26b%3D2");
}

TEST_F(UploadTest, PlainFormAndSecondExchangeCarryOnlyTheirOwnParts) {
  vesktest::HttpPeer server;
  server.route("*", answer(200));
  const vesktest::DataPortPtr port =
      vesktest::dataPort({{vesktest::post(server.url(""), "/one", {}, {vesktest::filePart("upfile", "x.dat")}),
                           vesktest::post(server.url(""), "/two", {{200, 1, 1}},
                                          {vesktest::encodedPart("ignored", "text/plain", {{"k", "v w"}, {"n", "m"}}),
                                           vesktest::filePart("never", "y.dat")},
                                          "text/html")}});
  ASSERT_FALSE(run(port));
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  ASSERT_EQ(seen[1].parts.size(), 2u);
  EXPECT_EQ(seen[1].parts[0].name, "k");
  EXPECT_EQ(seen[1].parts[0].content, "v w");
  EXPECT_EQ(seen[1].parts[1].name, "n");
}

struct DirectiveCase {
  const char* name;
  Expected expected;
  std::vector<PeerResponse> answers;  // of /first
  int firstRequests;
  int movedRequests;
  bool completed;  // the second exchange is skipped
  int failureId;   // 0: none
  std::string failureText;
};

TEST_F(UploadTest, DirectiveAndInterpretationDecideTheExchange) {
  vesktest::HttpPeer server;
  const std::string moved = server.url("/moved");
  const std::vector<DirectiveCase> cases = {
      {"unlisted 200", {}, {answer(200)}, 1, 0, false, 0, ""},
      {"unlisted 302 is not followed", {}, {answer(302, moved)}, 1, 0, false, 0, ""},
      {"unlisted 404 fails", {}, {answer(404)}, 1, 0, false, VeskMessage::PrsUploadFailed, "404"},
      {"200 (1,1) completes", {{200, 1, 1}}, {answer(200)}, 1, 0, true, 0, ""},
      {"302 (1,2) follows Location", {{302, 1, 2}}, {answer(302, moved)}, 1, 1, false, 0, ""},
      {"302 (1,2) follows a path", {{302, 1, 2}}, {answer(302, "/moved")}, 1, 1, false, 0, ""},
      {"302 (1,2) follows a relative name", {{302, 1, 2}}, {answer(302, "moved")}, 1, 1, false, 0, ""},
      {"302 (1,2) without Location", {{302, 1, 2}}, {answer(302)}, 1, 0, false, 0, ""},
      {"503 (2,4) six passes", {{503, 2, 4}}, {answer(503)}, 6, 0, false, 0, ""},
      {"500 (2,0) not completed", {{500, 2, 0}}, {answer(500)}, 1, 0, false, 0, ""},
      {"500 (2,1) fails", {{500, 2, 1}}, {answer(500)}, 1, 0, false, VeskMessage::PrsUploadFailed, "500"},
      {"200 (0,3) not completed", {{200, 0, 3}}, {answer(200)}, 1, 0, false, 0, ""},
      {"first record decides", {{200, 1, 1}, {200, 1, 0}}, {answer(200)}, 1, 0, true, 0, ""},
      {"repeat then complete", {{503, 2, 4}, {200, 1, 1}}, {answer(503), answer(200)}, 2, 0, true, 0, ""},
  };
  for (const DirectiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.routeSequence("/first", c.answers);
    server.route("/moved", answer(200));
    server.route("/second", answer(200));
    const auto failure = run(twoExchanges(server.url(""), c.expected));
    EXPECT_EQ(failure ? failure->getIdAsInt() : 0, c.failureId);
    if (failure) {
      EXPECT_EQ(failure->getText(), c.failureText);
    }
    const auto seen = server.requests();
    EXPECT_EQ(count(seen, "/first"), c.firstRequests);
    EXPECT_EQ(count(seen, "/moved"), c.movedRequests);
    EXPECT_EQ(count(seen, "/second"), c.completed || c.failureId ? 0 : 1);
  }
}

TEST_F(UploadTest, ClosedPortIsRetriedWithWaitsThenFails) {
  base("UPLOAD_MAX_RETRIES = 3\nUPLOAD_RETRY_WAIT_TIME = 1\n");
  int closedPort;
  { closedPort = vesktest::HttpPeer().port(); }
  vesktest::LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  const auto failure = run(twoExchanges("http://127.0.0.1:" + std::to_string(closedPort), {}));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->getIdAsInt(), VeskMessage::PrsUploadFailed);
  EXPECT_GE(seconds, 3.0);
  EXPECT_LT(seconds, 8.0);
  EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:HTTP status code: 0").size(), 3u);
  EXPECT_TRUE(anyLineHas(log, "libcurl error. code = 7. text = Failed to connect"));

  base("UPLOAD_MAX_RETRIES = 0\n");
  log.clear();
  ASSERT_TRUE(run(twoExchanges("http://127.0.0.1:" + std::to_string(closedPort), {})));
  EXPECT_TRUE(anyLineHas(log, "libcurl error. code = -1. text = "));
  EXPECT_TRUE(log.textsStartingWith("vesk:[INFO] msg:HTTP status code:").empty());
}

TEST_F(UploadTest, AFailedPerformIsRetriedWithinThePass) {
  base("UPLOAD_MAX_RETRIES = 2\n");
  vesktest::HttpPeer server;
  PeerResponse dropped = answer(200);
  dropped.dropAfterRead = 1000;
  server.routeSequence("/first", {dropped, answer(200)});
  server.route("/second", answer(200));
  EXPECT_FALSE(run(twoExchanges(server.url(""), {{200, 1, 1}})));
  const auto seen = server.requests();
  EXPECT_EQ(count(seen, "/first"), 2);
  EXPECT_EQ(count(seen, "/second"), 0);
}

// An answer whose first header line is folded, after an answer with headers of its own, fails
// that perform only: it must not reach the earlier answer's headers.
TEST_F(UploadTest, AFoldedFirstHeaderLineFailsOnlyItsPerform) {
  base("UPLOAD_MAX_RETRIES = 2\n");
  vesktest::HttpPeer server;
  PeerResponse busy = answer(503);
  busy.headers = {{"X-Long", std::string(200, 'a')}};
  PeerResponse folded = answer(200);
  folded.reason = "OK\r\n\tAccess-Control-Allow-Origin: *\r\n\tConnection: Keep-Alive";
  server.routeSequence("/first", {busy, folded, answer(200)});
  server.route("/second", answer(200));
  EXPECT_FALSE(run(twoExchanges(server.url(""), {{503, 2, 4}, {200, 1, 1}})));
  const auto seen = server.requests();
  EXPECT_EQ(count(seen, "/first"), 3);
  EXPECT_EQ(count(seen, "/second"), 0);
}

// Settings libcurl does not take fail the upload before anything is sent: without them the
// file would go past the proxy the path names, or in a form without its field names.
TEST_F(UploadTest, RefusedSettingsFailTheUploadBeforeItIsSent) {
  vesktest::HttpPeer server;
  server.route("*", answer(200));
  const vesktest::TinyProxy proxy;
  const auto refused = [&](const char* name, const std::function<void()>& refuse) {
    SCOPED_TRACE(name);
    server.clearRequests();
    std::optional<VeskMessage> failure;
    {
      refuse();
      failure = run(twoExchanges(server.url(""), {{200, 1, 1}}));
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->getIdAsInt(), VeskMessage::PrsUploadFailed);
    EXPECT_TRUE(server.requests().empty());
  };
  std::optional<vesktest::CurlOptionRefusal> option;
  std::optional<vesktest::CurlPartNameRefusal> partName;
  refused("no proxy", [&] { option.emplace(CURLOPT_PROXY, CURLE_UNKNOWN_OPTION); });
  option.reset();
  refused("part names", [&] { partName.emplace(CURLE_OUT_OF_MEMORY); });
  partName.reset();
  root.writeConnect(
      "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED = YES\nMAX_CONNECTIVITY_CFG_LIST_SIZE = 1\n"
      "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1 = 127.0.0.1\nCUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1 = " +
      std::to_string(proxy.port()) + "\n");
  root.settleProvider();
  refused("the proxy", [&] { option.emplace(CURLOPT_PROXY, CURLE_UNKNOWN_OPTION); });
  option.reset();
  refused("the proxy's port", [&] { option.emplace(CURLOPT_PROXYPORT, CURLE_UNKNOWN_OPTION); });
  option.reset();
  EXPECT_FALSE(run(twoExchanges(server.url(""), {{200, 1, 1}})));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_NE(server.requests()[0].header("Via"), "") << "went through the proxy";
}

TEST_F(UploadTest, RetrySettingsReadTheirLeadingDigits) {
  const std::vector<std::pair<std::string, int>> cases = {{"-2", 3}, {"0", 0}, {"", 3}, {"7x", 7}, {"abc", 0}};
  for (const auto& [value, expected] : cases) {
    base("UPLOAD_MAX_RETRIES = " + value + "\n");
    veskl::Config config(veskl::Config::BASE);
    EXPECT_EQ(HTTPClientUpload::retrieveProperty(config, veskl::Config::UPLOAD_MAX_RETRIES, 3), expected) << value;
  }
}

TEST_F(UploadTest, CancelBeforeAndDuringASlowUpload) {
  vesktest::HttpPeer server;
  server.route("*", answer(200, "", 0.2));
  const std::string big = root.file("big.bin");
  std::ofstream(big, std::ios::binary) << vesktest::patternBody(8 << 20);
  file = big;
  {
    ConnectivityPath path = ConnectivityService::openPath("", "Profile");
    const auto port = twoExchanges(server.url(""), {});
    std::unique_ptr<UploadManager> upload(UploadManager::createUploadInstance(file, port.get(), &path));
    upload->cancel();
    EXPECT_VESK_FAILURE(upload->upload(), VeskMessage::GenRequestCancelled, "");
    EXPECT_TRUE(server.requests().empty());
  }
  ConnectivityPath path = ConnectivityService::openPath("", "Profile");
  const auto port = twoExchanges(server.url(""), {});
  std::unique_ptr<UploadManager> upload(UploadManager::createUploadInstance(file, port.get(), &path));
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    upload->cancel();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_VESK_FAILURE(upload->upload(), VeskMessage::GenRequestCancelled, "");
  canceller.join();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
}

TEST_F(UploadTest, ThroughTheProxyWithTheStoredPasswordNeverTraced) {
  vesktest::HttpPeer server;
  server.route("*", answer(200));
  const vesktest::TinyProxy proxy("alice", PASSWORD);
  veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely(PASSWORD, HANDLE);
  const auto useProxy = [&](const std::string& handle) {
    root.writeConnect(
        "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED = YES\nMAX_CONNECTIVITY_CFG_LIST_SIZE = 1\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1 = 127.0.0.1\nCUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1 = " +
        std::to_string(proxy.port()) +
        "\nCUSTOMER_SUPPLIED_HTTP_PROXY_USERID_1 = alice\n"
        "CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_1 = " +
        handle + "\n");
    root.settleProvider();
  };
  useProxy(HANDLE);
  vesktest::LogCapture log;
  EXPECT_FALSE(run(twoExchanges(server.url(""), {{200, 1, 1}})));
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].header("Via"), "") << "went through the proxy";
  EXPECT_EQ(seen[0].header("Proxy-Authorization"), "");
  EXPECT_TRUE(vesktest::secretNotTraced(log, PASSWORD, "alice"));

  // Without the stored password the proxy refuses the request before it reaches the server.
  useProxy("noSuchHandle");
  server.clearRequests();
  const auto failure = run(twoExchanges(server.url(""), {{200, 1, 1}}));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->getIdAsInt(), VeskMessage::PrsUploadFailed);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(UploadTest, HttpsIsVerifiedAgainstTheTrustListForEveryUrl) {
  vesktest::HttpPeer secure(certs.signedForLoopback());
  vesktest::HttpPeer untrusted(certs.selfSigned());
  vesktest::HttpPeer plain;
  secure.route("*", answer(200));
  untrusted.route("*", answer(200));
  plain.route("/first", answer(302, secure.url("/moved")));
  plain.route("/second", answer(200));

  EXPECT_FALSE(run(twoExchanges(secure.url(""), {{200, 1, 1}})));
  EXPECT_EQ(count(secure.requests(), "/first"), 1);

  vesktest::LogCapture log;
  const auto refused = run(twoExchanges(untrusted.url(""), {{200, 1, 1}}));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->getIdAsInt(), VeskMessage::PrsUploadFailed);
  EXPECT_TRUE(anyLineHas(log, "libcurl error. code = 60."));
  EXPECT_TRUE(untrusted.requests().empty());

  // http to https: the redirect target is checked against the trust list too.
  secure.clearRequests();
  EXPECT_FALSE(run(twoExchanges(plain.url(""), {{302, 1, 2}, {200, 1, 1}})));
  EXPECT_EQ(count(secure.requests(), "/moved"), 1);
  EXPECT_EQ(count(plain.requests(), "/second"), 0);
  plain.route("/first", answer(302, untrusted.url("/moved")));
  EXPECT_TRUE(run(twoExchanges(plain.url(""), {{302, 1, 2}, {200, 1, 1}})));
  EXPECT_TRUE(untrusted.requests().empty());

  // A relative Location of an https answer stays on https, verified as well.
  secure.route("/first", answer(302, "/moved"));
  secure.clearRequests();
  EXPECT_FALSE(run(twoExchanges(secure.url(""), {{302, 1, 2}, {200, 1, 1}})));
  EXPECT_EQ(count(secure.requests(), "/moved"), 1);
  // The scheme in any case is https: a move to http is refused all the same.
  const std::string upperSecure = "HTTPS" + secure.url("").substr(5);
  secure.route("/first", answer(302, plain.url("/moved")));
  plain.clearRequests();
  const auto upperDowngrade = run(twoExchanges(upperSecure, {{302, 1, 2}, {200, 1, 1}}));
  ASSERT_TRUE(upperDowngrade);
  EXPECT_EQ(upperDowngrade->getIdAsInt(), VeskMessage::PrsUploadFailed);
  EXPECT_TRUE(plain.requests().empty());

  // https to http would post the file in clear: refused.
  secure.route("/first", answer(302, plain.url("/moved")));
  plain.clearRequests();
  const auto downgrade = run(twoExchanges(secure.url(""), {{302, 1, 2}, {200, 1, 1}}));
  ASSERT_TRUE(downgrade);
  EXPECT_EQ(downgrade->getIdAsInt(), VeskMessage::PrsUploadFailed);
  EXPECT_TRUE(plain.requests().empty());
}

TEST_F(UploadTest, DescriptionFaultsFailWithTheirTypeNumbers) {
  vesktest::HttpPeer server;
  server.route("*", answer(200));
  vesktest::LogCapture log;
  auto port =
      vesktest::dataPort({{vesktest::post(server.url(""), "/first", {{200, 1, 1}}, {vesktest::filePart("f", "a")})}});
  port->transportDetails.push_back(new protocol__TransportDetail());
  const auto wrongDetail = run(port);
  ASSERT_TRUE(wrongDetail);
  EXPECT_EQ(wrongDetail->getIdAsInt(), VeskMessage::CmnServiceProviderError);
  EXPECT_TRUE(anyLineHas(
      log, "Service provider did not return exchange detail: " + std::to_string(SOAP_TYPE_protocol__TransportDetail)));
  EXPECT_EQ(count(server.requests(), "/first"), 1) << "the first detail was posted";

  auto getExchange = vesktest::dataPort({{new protocolHTTP__HttpGet()}});
  EXPECT_TRUE(run(getExchange));
  EXPECT_TRUE(anyLineHas(log, "expected exchange detail subclass: " + std::to_string(SOAP_TYPE_protocolHTTP__HttpGet)));

  auto query = vesktest::dataPort({{vesktest::post(server.url(""), "/q?x=1", {}, {}, "text/html")}});
  const auto get = run(query);
  ASSERT_TRUE(get);
  EXPECT_EQ(get->getIdAsInt(), VeskMessage::CmnTransportNotSupported);

  auto textPart = vesktest::dataPort(
      {{vesktest::post(server.url(""), "/first", {}, {vesktest::filePart("f", "a"), new protocolHTTP__TextPart()})}});
  ASSERT_TRUE(run(textPart));
  EXPECT_TRUE(anyLineHas(log, "did not return expected part: " + std::to_string(SOAP_TYPE_protocolHTTP__TextPart)));

  EXPECT_TRUE(run(vesktest::dataPort({})));
  EXPECT_TRUE(anyLineHas(log, "Service provider did not return transport detail:"));
}

}  // namespace
