// The libcurl handle holder: the trust-list path, and what it owns besides the handle.
#include <gtest/gtest.h>

#include "cmn/Config.h"
#include "cmn/internal/CurlHolder.h"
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

}  // namespace
