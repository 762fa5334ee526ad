#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FakeExtension.h"
#include "common/LogCapture.h"
#include "common/SecretTrace.h"
#include "conn/ConnectivitySecurityManager.h"

using veskl::ConnectivitySecurityManager;
using veskl::ProxyCredentials;

namespace {

const char* const PASSWORD = "Pr0xy-s3cret!";

struct Store {
  vesktest::FakeExtension extension;
  vesktest::ScopedExtension installed{&extension};
};

}  // namespace

TEST(ProxyCredentials, PlainValue) {
  ProxyCredentials credentials("user", "pass");
  EXPECT_EQ(credentials.getUserID(), "user");
  EXPECT_EQ(credentials.getPassword(), "pass");
  ProxyCredentials copy = credentials;
  copy.setUserID("other");
  copy.setPassword("word");
  EXPECT_EQ(credentials.getUserID(), "user");
  EXPECT_EQ(copy.getPassword(), "word");
}

TEST(ProxyCredentials, LookupCases) {
  struct Case {
    const char* name;
    std::string userId;
    std::string handle;
    bool storeThrows;
    std::string expectedPassword;
    std::vector<std::string> expectedLines;
  } cases[] = {
      {"no handle",
       "proxyuser",
       "",
       false,
       "",
       {"vesk:[INFO] msg:proxyuser ", "vesk:[INFO] msg:No password handle",
        "vesk:[INFO] msg:No password found for UID proxyuser & handle "}},
      {"stored password", "proxyuser", "handle-1", false, PASSWORD, {"vesk:[INFO] msg:proxyuser handle-1"}},
      {"empty user id", "", "handle-1", false, PASSWORD, {"vesk:[INFO] msg: handle-1"}},
      {"empty stored value",
       "proxyuser",
       "handle-empty",
       false,
       "",
       {"vesk:[INFO] msg:proxyuser handle-empty",
        "vesk:[INFO] msg:No password found for UID proxyuser & handle handle-empty"}},
      {"nothing stored",
       "proxyuser",
       "handle-none",
       false,
       "",
       {"vesk:[INFO] msg:proxyuser handle-none",
        "vesk:[INFO] msg:No password found for UID proxyuser & handle handle-none"}},
      {"failing store",
       "proxyuser",
       "handle-1",
       true,
       "",
       {"vesk:[INFO] msg:proxyuser handle-1", "vesk:[INFO] msg:Exception getting secure info",
        "vesk:[INFO] msg:No password found for UID proxyuser & handle handle-1"}},
  };
  Store store;
  store.extension.storeSecurely(PASSWORD, "handle-1");
  store.extension.storeSecurely("", "handle-empty");
  for (const Case& c : cases) {
    store.extension.retrieveThrows = c.storeThrows;
    vesktest::LogCapture log(4);
    const ProxyCredentials credentials = ConnectivitySecurityManager::getClientProxyCredentials(c.userId, c.handle);
    EXPECT_EQ(credentials.getUserID(), c.userId) << c.name;
    EXPECT_EQ(credentials.getPassword(), c.expectedPassword) << c.name;
    EXPECT_EQ(log.texts(), c.expectedLines) << c.name;
    EXPECT_TRUE(vesktest::secretNotTraced(log, PASSWORD, c.userId)) << c.name;
  }
}

// The check itself: it must see the secret in each of the forms it promises to find.
TEST(SecretTrace, FindsEveryForm) {
  const std::string secret = PASSWORD;
  const std::vector<std::string> leaks = {
      "password is " + secret,
      "header " + vesktest::base64(secret),
      "blob " + vesktest::base64("x" + secret + "tail"),
      "blob " + vesktest::base64("xy" + secret),
      "Proxy-Authorization: Basic " + vesktest::base64("proxyuser:" + secret),
  };
  for (const std::string& leak : leaks) {
    vesktest::LogCapture log(4);
    Holmrak::Log(4, __FILE__, __LINE__).Stream() << leak;
    EXPECT_FALSE(vesktest::secretNotTraced(log, secret, "proxyuser")) << leak;
  }
  vesktest::LogCapture log(4);
  Holmrak::Log(4, __FILE__, __LINE__).Stream() << "handle-1 proxyuser";
  EXPECT_TRUE(vesktest::secretNotTraced(log, secret, "proxyuser"));
  EXPECT_EQ(vesktest::base64("Man"), "TWFu");
  EXPECT_EQ(vesktest::base64("Ma"), "TWE=");
  EXPECT_EQ(vesktest::base64("M"), "TQ==");
}
