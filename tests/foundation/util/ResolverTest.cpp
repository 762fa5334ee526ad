// Name and address lookups, answered from a test-owned hosts file inside a private namespace.
#include <arpa/inet.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cmn/FileHandles.h"
#include "cmn/VeskUtil.h"
#include "common/LogCapture.h"
#include "common/NamespaceRunner.h"
#include "common/VeskFailure.h"
#include "gtest/gtest.h"

namespace {

using Strings = std::vector<std::string>;

TEST(Resolver, NamesResolveFromTheHostsFile) {
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
    Strings multi = veskl::getAllIPByHostName("multi.test");
    ASSERT_EQ(2u, multi.size());
    EXPECT_EQ(multi.front(), veskl::getIPByHostName("multi.test"));
    std::sort(multi.begin(), multi.end());
    EXPECT_EQ((Strings{"127.0.0.2", "127.0.0.3"}), multi);

    EXPECT_EQ("127.0.0.4", veskl::getIPByHostName("single.test"));
    EXPECT_EQ(Strings{"127.0.0.4"}, veskl::getAllIPByHostName("single.test"));
    EXPECT_EQ("[::1]", veskl::getIPByHostName("v6only.test"));
    EXPECT_EQ(Strings{"[::1]"}, veskl::getAllIPByHostName("v6only.test"));
  });
}

TEST(Resolver, LiteralsResolveToThemselves) {
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
    EXPECT_EQ("[::1]", veskl::getIPByHostName("::1"));
    EXPECT_EQ("127.0.0.9", veskl::getIPByHostName("127.0.0.9"));
    EXPECT_EQ(Strings{"[2001:db8::5]"}, veskl::getAllIPByHostName("2001:db8::5"));
  });
}

TEST(Resolver, UnknownNamesFailLocally) {
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
    EXPECT_EQ("", veskl::getIPByHostName("unknown.test"));
    EXPECT_TRUE(veskl::getAllIPByHostName("unknown.test").empty());
    EXPECT_EQ("", veskl::getIPByHostName(""));
  });
}

TEST(Resolver, ReverseLookupKeepsTheListedName) {
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
    EXPECT_EQ("MixedCase.Vesk.Test", veskl::getHostName("  127.0.0.5 ", 443));
    EXPECT_EQ("localhost", veskl::getHostName("127.0.0.1", 80));
    // Not listed: the name server is asked, cannot be reached, and the lookup fails.
    EXPECT_VESK_FAILURE(veskl::getHostName("127.0.0.77", 0), veskl::VeskMessage::ConnPathTemporaryError,
                        "Can't find right hostName");
    EXPECT_VESK_FAILURE(veskl::getHostName("2001:db8::77", 0), veskl::VeskMessage::ConnPathTemporaryError,
                        "Can't find right hostName");
  });
}

TEST(Resolver, ReverseLookupOfANonLiteralFails) {
  vesktest::LogCapture log(1);
  for (const char* address : {"single.test", "", "1.2.3.4.5", "[::1]"})
    EXPECT_VESK_FAILURE(veskl::getHostName(address, 0), veskl::VeskMessage::ConnPathTemporaryError, "Wrong ipAddress")
        << address;
  EXPECT_EQ(4u, log.textsStartingWith("vesk:[SEVERE]").size());
}

// Adds an address to the loopback device under an alias label, listed after those before it.
bool addLoopbackAlias(const char* label, const char* address) {
  const veskl::UniqueFd sock(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!sock.isOpen()) return false;
  ifreq request{};
  std::strncpy(request.ifr_name, label, IFNAMSIZ - 1);
  auto* in = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
  in->sin_family = AF_INET;
  inet_pton(AF_INET, address, &in->sin_addr);
  return ioctl(sock.get(), SIOCSIFADDR, &request) == 0;
}

TEST(LocalIpAddress, LastListedNonLoopbackInterfaceWins) {
  VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
    EXPECT_EQ("127.0.0.1", veskl::getLocalIpAddress());
    ASSERT_TRUE(addLoopbackAlias("lo:1", "10.9.0.1"));
    EXPECT_EQ("10.9.0.1", veskl::getLocalIpAddress());
    ASSERT_TRUE(addLoopbackAlias("lo:2", "10.9.1.1"));
    EXPECT_EQ("10.9.1.1", veskl::getLocalIpAddress());
  });
}

}  // namespace
