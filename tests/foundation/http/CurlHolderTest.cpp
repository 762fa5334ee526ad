// The libcurl handle holder: the trust-list path, and what it owns besides the handle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cmn/Config.h"
#include "cmn/internal/CurlHolder.h"
#include "common/HttpPeer.h"
#include "common/RootDataDir.h"

namespace {

using veskl::CurlHolder;

TEST(TrustListPath, ProviderSettingInTheRootDataDirectoryElseTheDefault) {
  vesktest::RootDataDir root("", "_Acme.SP_SSL_TRUSTLIST_LOCATION = acme.pem\n");
  EXPECT_EQ(veskl::trustListPath("Acme"), root.path() + "/acme.pem");
  EXPECT_EQ(veskl::trustListPath("Other"), root.path() + "/TrustList.pem");
  veskl::Config connect(veskl::Config::CONNECT);
  EXPECT_EQ(veskl::trustListPath(connect, "Acme"), root.path() + "/acme.pem");
}

TEST(CurlHolder, OwnsItsListFormAndErrorBufferAcrossRenewal) {
  ASSERT_TRUE(CurlHolder::libcurlAvailable());
  CurlHolder curl;
  ASSERT_TRUE(curl);
  EXPECT_EQ(curl.errorText(), "");
  curl.setHeaders(curl_slist_append(nullptr, "pragma:"));
  curl.setHeaders(curl_slist_append(nullptr, "X-Second: 1"));
  curl_mime* form = curl.newForm();
  ASSERT_NE(form, nullptr);
  curl_mimepart* part = curl_mime_addpart(form);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(curl_mime_data(part, "data", CURL_ZERO_TERMINATED), CURLE_OK);
  curl.attachErrorBuffer();
  curl_easy_setopt(curl.get(), CURLOPT_URL, "unknown://x");
  EXPECT_NE(curl_easy_perform(curl.get()), CURLE_OK);
  EXPECT_NE(curl.errorText(), "");
  curl.renew();
  ASSERT_TRUE(curl);
  EXPECT_EQ(curl.errorText(), "");
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

size_t refuse(char*, size_t, size_t, void*) { return 0; }

long connectsOf(const CurlHolder& curl) {
  long connects = -1;
  curl_easy_getinfo(curl.get(), CURLINFO_NUM_CONNECTS, &connects);
  return connects;
}

struct MultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// Transfers one after the other on one holder: each on a handle of its own, so that a folded
// first header line cannot reach an earlier answer's freed headers, and still over the one
// kept-alive connection; the same when a multi handle kept by the caller runs them.
class CurlHolderInTurn : public testing::TestWithParam<bool> {};

TEST_P(CurlHolderInTurn, RunsTransfersInTurnOverOneConnection) {
  vesktest::HttpPeer server;
  vesktest::PeerResponse plain;
  plain.body = "plain";
  plain.headers = {{"X-Long", std::string(200, 'a')}};
  vesktest::PeerResponse folded;
  folded.body = "folded";
  folded.reason = "OK\r\n\tAccess-Control-Allow-Origin: *";
  server.routeSequence("/r", {plain, plain, folded, plain, plain});
  const std::unique_ptr<CURLM, MultiCleanup> driver(GetParam() ? curl_multi_init() : nullptr);
  CurlHolder curl;
  ASSERT_TRUE(curl);
  curl.driveWith(driver.get());
  const std::string url = server.url("/r");
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &discard);
  ASSERT_EQ(curl.applyNoProxy(), CURLE_OK);
  ASSERT_EQ(curl.perform(), CURLE_OK);
  EXPECT_EQ(connectsOf(curl), 1);
  ASSERT_EQ(curl.perform(), CURLE_OK) << "the options stay for the next transfer";
  EXPECT_EQ(connectsOf(curl), 0) << "the connection of the first transfer is used again";
  EXPECT_NE(curl.perform(), CURLE_OK);
  EXPECT_EQ(curl.perform(), CURLE_OK) << "a refused answer leaves the holder usable";
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &refuse);
  EXPECT_EQ(curl.perform(), CURLE_WRITE_ERROR) << "a callback's stop is the transfer's result";
  EXPECT_EQ(server.requests().size(), 5u);
  curl_easy_setopt(curl.get(), CURLOPT_URL, "http://127.0.0.1:1/closed");
  EXPECT_EQ(curl.perform(), CURLE_COULDNT_CONNECT);
}

INSTANTIATE_TEST_SUITE_P(OwnOrKeptMulti, CurlHolderInTurn, testing::Bool());

}  // namespace
