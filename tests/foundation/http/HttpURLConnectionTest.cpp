#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cmn/HttpURLConnection.h"
#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "common/HttpPeer.h"
#include "common/LogCapture.h"
#include "common/PeerProcess.h"
#include "common/RootDataDir.h"
#include "common/VeskFailure.h"

namespace {

using veskl::HttpURLConnection;
using vesktest::HttpPeer;
using vesktest::PeerResponse;

HttpURLConnection plain(const std::string& url) { return HttpURLConnection(url, false, "", false, "", 0, "", ""); }

PeerResponse body(std::string text) {
  PeerResponse r;
  r.body = std::move(text);
  return r;
}

PeerResponse generated(long long size) {
  PeerResponse r;
  r.bodySize = size;
  return r;
}

size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

size_t refuse(char*, size_t, size_t, void*) { return 0; }

PeerResponse redirectTo(const std::string& location) {
  PeerResponse r = body("moved");
  r.status = 302;
  r.headers = {{"Location", location}};
  return r;
}

TEST(HttpConnection, LibcurlInitialisesThreadSafely) {
  EXPECT_NE(curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_THREADSAFE, 0);
  EXPECT_TRUE(HttpURLConnection::INITLIBCURL.available());
}

TEST(HttpConnection, FirstRequestStopsEarlyAndStillSucceeds) {
  vesktest::RootDataDir root;
  HttpPeer server;
  const long long size = 64 << 20;
  server.route("/big", generated(size));
  HttpURLConnection connection = plain(server.url("/big"));
  EXPECT_EQ(connection.getResponseCode(), 200);
  EXPECT_EQ(connection.getContentLength(), size);
  std::string start(100, '\0');
  EXPECT_EQ(connection.read(start.data(), 100), 100);
  EXPECT_EQ(start, vesktest::patternBody(100));
  std::string more(1 << 20, '\0');
  const int held = connection.read(more.data(), static_cast<int>(more.size()));
  EXPECT_GT(held, 100);
  EXPECT_LT(held, 1 << 20) << "the first request must not keep reading";

  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].complete);
  EXPECT_LT(seen[0].bodyBytesSent, size);
  EXPECT_EQ(seen[0].header("Pragma"), "") << "libcurl's own Pragma is suppressed";
  EXPECT_EQ(seen[0].headerCount("Pragma"), 0);
}

TEST(HttpConnection, ReadCopiesAtMostTheStartOfTheBody) {
  vesktest::RootDataDir root;
  HttpPeer server;
  server.route("/small", body(std::string(40, 'x')));
  HttpURLConnection connection = plain(server.url("/small"));
  char buffer[128];
  EXPECT_EQ(connection.read(buffer, 100), 40);
  EXPECT_EQ(connection.read(buffer, 0), 0);
  EXPECT_EQ(connection.read(buffer, -5), 0);
  EXPECT_EQ(connection.getContentLength(), 40);
  EXPECT_EQ(connection.getLastModified(), -1);
}

TEST(HttpConnection, DownloadStreamsTheWholeBody) {
  vesktest::RootDataDir root;
  HttpPeer server;
  const size_t size = 8 << 20;
  server.route("/file", generated(static_cast<long long>(size)));
  HttpURLConnection connection = plain(server.url("/file"));
  ASSERT_EQ(connection.getResponseCode(), 200);
  std::string received;
  EXPECT_TRUE(connection.download(collect, &received));
  EXPECT_EQ(received.size(), size);
  EXPECT_TRUE(received == vesktest::patternBody(size));
  EXPECT_EQ(connection.getResponseCode(), 200);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(HttpConnection, CallbackThatStopsMakesDownloadReturnFalse) {
  vesktest::RootDataDir root;
  HttpPeer server;
  server.route("/file", generated(1 << 20));
  HttpURLConnection connection = plain(server.url("/file"));
  ASSERT_EQ(connection.getResponseCode(), 200);
  EXPECT_FALSE(connection.download(refuse, nullptr));
  EXPECT_EQ(connection.getErrorNum(), 0);
}

// An answer whose first header line is folded, following an answer with headers of its own:
// libcurl 7.88 unfolds it into the earlier answer's last header, freed by then, unless the
// second transfer runs on a handle of its own.
TEST(HttpConnection, AFoldedFirstHeaderOfTheSecondAnswerFailsOnlyThatTransfer) {
  vesktest::RootDataDir root;
  HttpPeer server;
  PeerResponse first = generated(1 << 20);
  first.headers = {{"X-Long", std::string(200, 'a')}};
  PeerResponse folded = body("hello");
  folded.reason = "OK\r\n\tAccess-Control-Allow-Origin: *\r\n\tConnection: Keep-Alive";
  server.routeSequence("/f", {first, folded});
  HttpURLConnection connection = plain(server.url("/f"));
  ASSERT_EQ(connection.getResponseCode(), 200);
  std::string received;
  EXPECT_VESK_FAILURE(connection.download(collect, &received), veskl::VeskMessage::CmnDownloadFileError,
                      testing::StartsWith("libcurl error. code = "));
  EXPECT_EQ(received, "");
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(HttpConnection, CutOffBodyFailsTheDownload) {
  vesktest::RootDataDir root;
  HttpPeer server;
  PeerResponse cut = generated(1 << 20);
  cut.chunkSize = 1000;  // the first request stops at the second chunk, before the cut
  cut.cutAfter = 200000;
  server.route("/cut", cut);
  HttpURLConnection connection = plain(server.url("/cut"));
  ASSERT_EQ(connection.getResponseCode(), 200);
  std::string received;
  EXPECT_VESK_FAILURE(connection.download(collect, &received), veskl::VeskMessage::CmnDownloadFileError,
                      testing::StartsWith("libcurl error. code = 18. text = "));
}

TEST(HttpConnection, IfModifiedSinceOnFirstRequestAndLaterDownloadsOnly) {
  vesktest::RootDataDir root;
  HttpPeer server;
  const long modified = 1700000000;  // Tue, 14 Nov 2023 22:13:20 GMT
  PeerResponse file = body("content");
  file.lastModified = modified;
  server.route("/spfile", file);

  HttpURLConnection unchanged = plain(server.url("/spfile"));
  unchanged.setIfModifiedSince(modified);
  EXPECT_EQ(unchanged.getResponseCode(), 304);
  char buffer[16];
  EXPECT_EQ(unchanged.read(buffer, sizeof buffer), 0);
  unchanged.send();  // a repeated first request carries the line once
  std::string ignored;
  unchanged.download(collect, &ignored);

  HttpURLConnection older = plain(server.url("/spfile"));
  older.setIfModifiedSince(modified - 3600);
  EXPECT_EQ(older.getResponseCode(), 200);
  EXPECT_EQ(older.getLastModified(), modified);

  HttpURLConnection downloadFirst = plain(server.url("/spfile"));
  downloadFirst.setIfModifiedSince(modified);
  std::string content;
  EXPECT_TRUE(downloadFirst.download(collect, &content));
  EXPECT_EQ(content, "content");

  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 5u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].headerCount("If-Modified-Since"), 1) << i;
    EXPECT_EQ(seen[i].header("If-Modified-Since"), "Tue, 14 Nov 2023 22:13:20 GMT") << i;
  }
  EXPECT_EQ(seen[3].header("If-Modified-Since"), "Tue, 14 Nov 2023 21:13:20 GMT");
  EXPECT_EQ(seen[4].headerCount("If-Modified-Since"), 0) << "a download before any first request sends none";
}

TEST(HttpConnection, StallTimeoutFromTheConfiguration) {
  vesktest::RootDataDir root("DOWNLOAD_READ_TIMEOUT=1\n");
  HttpPeer server;
  PeerResponse stall = generated(1 << 20);
  stall.stallAfter = 0;  // any body bytes would hold the averaged speed above the limit for a while
  stall.stallSeconds = 30;
  server.routeSequence("/slow", {generated(1 << 20), stall});  // the first request is answered at once
  server.route("/slower", stall);

  HttpURLConnection downloading = plain(server.url("/slow"));
  ASSERT_EQ(downloading.getResponseCode(), 200);
  std::string received;
  EXPECT_VESK_FAILURE(downloading.download(collect, &received), veskl::VeskMessage::CmnDownloadFileError,
                      testing::StartsWith("libcurl error. code = 28. text = "));
  EXPECT_EQ(downloading.getErrorNum(), veskl::VeskMessage::CmnDownloadTimeout);

  HttpURLConnection first = plain(server.url("/slower"));
  EXPECT_VESK_FAILURE(first.send(), veskl::VeskMessage::CmnDownloadFileError,
                      testing::StartsWith("libcurl error. code = 28. text = "));
  EXPECT_EQ(first.getErrorNum(), veskl::VeskMessage::CmnDownloadTimeout);
}

TEST(HttpConnection, ConnectTimeoutFromTheConnectivityFile) {
  vesktest::RootDataDir root("", "PATH_ESTABLISHMENT_TIMEOUT=1\n");
  const vesktest::StuckListener listener;
  HttpURLConnection connection = plain("http://127.0.0.1:" + std::to_string(listener.port()) + "/");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_VESK_FAILURE(connection.send(), veskl::VeskMessage::CmnDownloadFileError,
                      testing::StartsWith("libcurl error. code = 28. text = "));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "not the 60 s default";
  EXPECT_EQ(connection.getErrorNum(), veskl::VeskMessage::CmnDownloadTimeout);
}

TEST(HttpConnection, LocationHeaderByItsNameInAnyCase) {
  vesktest::RootDataDir root;
  HttpPeer server;
  struct Case {
    vesktest::HeaderList headers;
    std::string expected;
  };
  const Case cases[] = {
      {{{"Location", "http://other/x"}}, "http://other/x"},
      {{{"Content-Location", "/y"}}, ""},
      {{{"location", "/z"}}, "/z"},
      {{{"LOCATION", "/w"}, {"Content-Location", "/y"}}, "/w"},
  };
  int n = 0;
  for (const Case& c : cases) {
    PeerResponse redirect;
    redirect.status = 302;
    redirect.headers = c.headers;
    const std::string path = "/r" + std::to_string(n++);
    server.route(path, redirect);
    HttpURLConnection connection = plain(server.url(path));
    connection.setInstanceFollowRedirects(false);
    EXPECT_EQ(connection.getResponseCode(), 302);
    EXPECT_EQ(connection.getLocation(), c.expected) << path;
  }
  // No blank after the colon: the whole value.
  std::string line = "Location:/p\r\n";
  std::string location;
  HttpURLConnection::writeHeader(line.data(), 1, line.size(), &location);
  EXPECT_EQ(location, "/p");
}

// The connection's own trace lines (the configuration writes lines of its own in between).
std::vector<std::string> connectionTrace(const vesktest::LogCapture& log) {
  std::vector<std::string> texts;
  for (const auto& record : log.records()) {
    if (record.file != "cmn/HttpURLConnection_linux.cpp") continue;
    EXPECT_EQ(record.level, 4u) << record.text;
    texts.push_back(record.text);
  }
  return texts;
}

long countOf(const std::vector<std::string>& texts, const std::string& text) {
  return std::count(texts.begin(), texts.end(), text);
}

TEST(HttpConnection, TraceLines) {
  vesktest::RootDataDir root;
  HttpPeer server;
  server.route("/r", redirectTo("/next"));

  vesktest::LogCapture log(4);
  HttpURLConnection connection = plain(server.url("/r"));
  connection.setInstanceFollowRedirects(false);
  ASSERT_EQ(connection.getResponseCode(), 302);
  std::vector<std::string> texts = connectionTrace(log);
  EXPECT_EQ(countOf(texts, "vesk:[INFO] msg:Location: /next\r\n"), 1);
  EXPECT_EQ(countOf(texts, "vesk:[ENTRY]"), countOf(texts, "vesk:[EXIT]")) << "send and each writeHeader end normally";
  EXPECT_EQ(texts.front(), "vesk:[ENTRY]");
  EXPECT_EQ(texts.back(), "vesk:[EXIT]");

  log.clear();
  EXPECT_FALSE(connection.download(refuse, nullptr));
  texts = connectionTrace(log);
  EXPECT_EQ(countOf(texts, "vesk:[ENTRY]"), countOf(texts, "vesk:[EXIT]") + 1) << "no EXIT line for a stopped download";

  // Credentials in a redirect target stay out of the trace; the caller still gets them.
  log.clear();
  server.route("/s", redirectTo("http://alice:s3cret@127.0.0.1:9/x"));
  HttpURLConnection withCredentials = plain(server.url("/s"));
  withCredentials.setInstanceFollowRedirects(false);
  EXPECT_EQ(withCredentials.getLocation(), "http://alice:s3cret@127.0.0.1:9/x");
  EXPECT_EQ(countOf(connectionTrace(log), "vesk:[INFO] msg:Location: http://***@127.0.0.1:9/x\r\n"), 1);
  for (const auto& record : log.records()) EXPECT_EQ(record.text.find("s3cret"), std::string::npos) << record.text;

  log.clear();
  HttpURLConnection refused = plain("http://127.0.0.1:" + std::to_string(vesktest::freeLoopbackPort()) + "/");
  EXPECT_VESK_FAILURE(refused.send(), veskl::VeskMessage::CmnDownloadFileError,
                      testing::StartsWith("libcurl error. code = 7. text = "));
  EXPECT_EQ(connectionTrace(log), std::vector<std::string>{"vesk:[ENTRY]"});
  const auto severe = log.textsStartingWith("vesk:[SEVERE]");
  ASSERT_EQ(severe.size(), 1u);
  EXPECT_EQ(severe[0].rfind("vesk:[SEVERE] exception:Cmn.DownloadFileError: libcurl error. code = 7. text = ", 0), 0u)
      << severe[0];
}

TEST(HttpConnection, RedirectsStayOnHttpAndAreBounded) {
  vesktest::RootDataDir root;
  HttpPeer server;
  PeerResponse loop;
  loop.status = 302;
  loop.headers = {{"Location", "/loop"}};
  server.route("/loop", loop);
  PeerResponse toFile;
  toFile.status = 302;
  toFile.headers = {{"Location", "file:///etc/passwd"}};
  server.route("/file", toFile);
  server.route("/end", body("end"));
  PeerResponse toEnd;
  toEnd.status = 301;
  toEnd.headers = {{"Location", server.url("/end")}};
  server.route("/moved", toEnd);

  HttpURLConnection followed = plain(server.url("/moved"));
  EXPECT_EQ(followed.getResponseCode(), 200);
  std::string text;
  EXPECT_TRUE(followed.download(collect, &text));
  EXPECT_EQ(text, "end");

  HttpURLConnection looping = plain(server.url("/loop"));
  EXPECT_VESK_FAILURE(looping.send(), veskl::VeskMessage::CmnDownloadFileError,
                      testing::StartsWith("libcurl error. code = 47."));
  EXPECT_EQ(server.requests().size(), 4u + HttpURLConnection::MAX_REDIRECTS + 1);

  HttpURLConnection toLocalFile = plain(server.url("/file"));
  EXPECT_VESK_FAILURE(toLocalFile.send(), veskl::VeskMessage::CmnDownloadFileError,
                      testing::StartsWith("libcurl error. code = 1."));
  HttpURLConnection notHttp = plain("file:///etc/passwd");
  EXPECT_VESK_FAILURE(notHttp.send(), veskl::VeskMessage::CmnDownloadFileError,
                      testing::StartsWith("libcurl error. code = 1."));
}

TEST(HttpConnection, CopiesMakeTheirOwnRequests) {
  vesktest::RootDataDir root;
  HttpPeer server;
  server.route("/a", body("a-body"));
  server.route("/b", body("b-body"));
  HttpURLConnection original = plain(server.url("/a"));
  original.setIfModifiedSince(1700000000);
  ASSERT_EQ(original.getResponseCode(), 200);

  HttpURLConnection copy(original);
  char buffer[16];
  EXPECT_EQ(copy.read(buffer, sizeof buffer), 6) << "the copy made a first request of its own";
  HttpURLConnection assigned = plain(server.url("/b"));
  ASSERT_EQ(assigned.read(buffer, sizeof buffer), 6);
  assigned = original;
  EXPECT_EQ(assigned.read(buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string(buffer, 6), "a-body");

  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[3].target, "/a");
  EXPECT_EQ(seen[1].headerCount("If-Modified-Since"), 1);
  EXPECT_EQ(seen[3].headerCount("If-Modified-Since"), 1);
}

TEST(HttpConnection, ProxyHostConversion) {
  struct Case {
    std::string host;
    bool mixed;
    std::string converted;
  };
  const Case cases[] = {
      {"[::ffff:10.1.2.3]", true, "[::ffff:0a01:0203]"},
      {"[::ffff:192.168.1.10]", true, "[::ffff:c0a8:010a]"},
      {"[::ffff:192.168.1.10]:8080", true, "[::ffff:c0a8:010a]"},
      {"proxyhost", false, "proxyhost"},
      {"[2001:db8::1]", false, "[2001:db8::1]"},
      {"[::ffff:1.2.3]", true, "[::ffff:1.2.3]"},
      {"[::ffff:1.2.3.999]", true, "[::ffff:1.2.3.999]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HttpURLConnection::isIPv6MixedFmt(c.host), c.mixed) << c.host;
    if (c.mixed) {
      EXPECT_EQ(HttpURLConnection::convertMixedtoIPv6(c.host), c.converted) << c.host;
    }
  }
}

TEST(HttpConnection, MissingRootDataDirectoryPassesOut) {
  HttpURLConnection connection = plain("http://127.0.0.1:9/");
  const std::optional<veskl::VeskMessage> failure = vesktest::veskFailureOf([&] { connection.send(); });
  ASSERT_TRUE(failure) << "no exception";
  EXPECT_NE(failure->getIdAsInt(), veskl::VeskMessage::CmnDownloadFileError);
}

TEST(HttpConnection, ConcurrentConnectionsOnTheirOwnThreads) {
  vesktest::RootDataDir root;
  HttpPeer server;
  server.route("*", generated(1 << 20));
  std::vector<std::string> bodies(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < bodies.size(); ++i) {
    threads.emplace_back([&server, &bodies, i] {
      HttpURLConnection connection = plain(server.url("/t" + std::to_string(i)));
      if (connection.getResponseCode() == 200) connection.download(collect, &bodies[i]);
    });
  }
  for (auto& t : threads) t.join();
  for (const std::string& b : bodies) EXPECT_TRUE(b == vesktest::patternBody(1 << 20));
}

}  // namespace
