#include <gtest/gtest.h>

#include "cmn/VeskException.h"
#include "common/LogCapture.h"
#include "common/NamespaceRunner.h"
#include "common/VeskFailure.h"
#include "conn/DestinationEntry.h"

using veskl::ConnectionInfoEntry;
using veskl::DestinationEntry;
using veskl::URL;

namespace {

const std::string HOSTS = std::string(vesktest::TEST_HOSTS) +
                          "192.0.2.7 dest.test\n"
                          "2001:db8::5 v6dest.test\n";
// The same, and the probe host resolves: name resolution works on this "machine".
// Built on use: the library's constants are linked into this program, and their load-time
// initialisation need not come before ours.
std::string hostsWithProbe() { return HOSTS + "127.0.0.9 " + DestinationEntry::DRAVIKHOST + "\n"; }

ConnectionInfoEntry entryWithAddress(const std::string& address) {
  ConnectionInfoEntry entry;
  entry.setXIPAddress(address);
  return entry;
}

const char* const INVALID_URL_TEXT =
    "The URL supplied by the caller or located in the service provider location definition file is invalid.";
const char* const NOT_RESOLVED_TEXT =
    "The Service Destination URL is not found as a registered service and the host name cannot resolve to an IP "
    "address.";

}  // namespace

TEST(DestinationEntryResolver, AddressFormTable) {
  const auto body = [] {
    struct Case {
      const char* url;
      const char* entryAddress;
      const char* addressForm;
      bool resolveFailure;
    } cases[] = {
        {"https://dest.test:8443/p?q=1", nullptr, "https://192.0.2.7:8443/p?q=1", false},
        {"http://dest.test/x", nullptr, "http://192.0.2.7/x", false},
        {"http://v6dest.test:81/x", nullptr, "http://[2001:db8::5]:81/x", false},
        {"http://unknown.test/x", "192.0.2.9", "http://192.0.2.9/x", true},
    };
    for (const Case& c : cases) {
      const ConnectionInfoEntry entry = entryWithAddress(c.entryAddress == nullptr ? "" : c.entryAddress);
      vesktest::LogCapture log(4);
      const DestinationEntry destination(URL(c.url), c.entryAddress == nullptr ? nullptr : &entry);
      EXPECT_EQ(destination.getXIPAddrURL().toString(), c.addressForm) << c.url;
      EXPECT_EQ(destination.isXResolveFailure(), c.resolveFailure) << c.url;
      EXPECT_EQ(log.textsStartingWith("vesk:[INFO]"),
                std::vector<std::string>{std::string("vesk:[INFO] msg:IP address form of URL = ") + c.addressForm});
    }
    const DestinationEntry v6(URL("http://v6dest.test/"), nullptr);
    EXPECT_EQ(v6.getXIPAddrURL().getHostAddress(), "2001:db8::5");
  };
  VESK_IN_NAMESPACE(hostsWithProbe(), body);
}

TEST(DestinationEntryResolver, UnknownHostWithWorkingResolutionThrows) {
  const auto body = [] {
    const ConnectionInfoEntry noAddress;
    for (const ConnectionInfoEntry* entry : {static_cast<const ConnectionInfoEntry*>(nullptr), &noAddress}) {
      vesktest::LogCapture log(1);
      EXPECT_VESK_FAILURE(DestinationEntry(URL("http://unknown.test/x"), entry),
                          veskl::VeskMessage::ConnDestinationNotResolved, NOT_RESOLVED_TEXT);
      EXPECT_EQ(log.texts(), std::vector<std::string>{std::string("vesk:[SEVERE] msg:Conn.DestinationNotResolved: ") +
                                                      NOT_RESOLVED_TEXT});
    }
  };
  VESK_IN_NAMESPACE(hostsWithProbe(), body);
}

TEST(DestinationEntryResolver, WithoutNameResolutionTheEntryHasNoAddressForm) {
  const auto body = [] {
    vesktest::LogCapture log(1);
    const DestinationEntry unresolved(URL("http://unknown.test/x"), nullptr);
    EXPECT_EQ(unresolved.getXIPAddrURL(), URL());
    EXPECT_TRUE(unresolved.isXResolveFailure());
    EXPECT_EQ(unresolved.toString(), "\n=== DestinationEntry " + std::string(48, '=') +
                                         "\nIP address URL...........: \nURL......................: "
                                         "http://unknown.test/x");

    log.clear();
    const ConnectionInfoEntry entry = entryWithAddress("also.unknown.test");
    const DestinationEntry bothFail(URL("http://unknown.test/x"), &entry);
    EXPECT_EQ(bothFail.getXIPAddrURL(), URL());
    EXPECT_EQ(log.texts(),
              std::vector<std::string>{std::string("vesk:[SEVERE] msg:Conn.InvalidURL: ") + INVALID_URL_TEXT +
                                       " The unsolved host name is: unknown.test, and the unsolved IP address read "
                                       "from service provider location definition file is: also.unknown.test"});
  };
  VESK_IN_NAMESPACE(HOSTS, body);
}
