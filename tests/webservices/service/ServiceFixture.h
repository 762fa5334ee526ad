// A root data directory with the provider's location file, the test CA as the provider's trust
// list and stored client credentials, for the tests of the service base and its destinations.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cmn/PlatformExtensionIfc.h"
#include "common/FreshProcess.h"
#include "common/LocationTestData.h"
#include "common/RootDataDir.h"
#include "common/TestCertificates.h"

namespace vesktest {

const std::string USER = "client-user";
const std::string PASSWORD = "pw-Secret-77";

// A loopback port that refuses connections: bound once, then released.
inline int refusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("no free port");
  ::close(fd);
  return ntohs(address.sin_port);
}

// A loopback listener that accepts into its backlog and never answers.
class SilentListener {
 public:
  SilentListener() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("no silent listener");
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { ::close(fd_); }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

class ServiceFixture : public ::testing::Test {
 protected:
  explicit ServiceFixture(const std::string& base = "REQUEST_TIMEOUT = 5\n", const std::string& connect = "")
      : root(base, connect) {
    root.write("TrustList.pem", certs.caPem());
    // Opening a path downloads no provider file.
    root.settleProvider();
    veskl::PlatformExtensionIfc::getPlatformExtension()->storeSecurely(USER + "//" + PASSWORD, "YOQ");
  }
  // The failed host names and the secure store live as long as the process: when a program runs
  // several of these tests, each runs again alone in a new process, as under ctest.
  void SetUp() override {
    if (!vesktest::aloneInProcess()) GTEST_SKIP() << "ran alone in a new process";
  }

  // The connectivity file, the provider file kept current.
  void writeConnect(const std::string& content) const {
    root.writeConnect(content);
    root.settleProvider();
  }
  void provide(const std::vector<std::string>& entries) const {
    root.write("conn/serviceProviderDravikLocationDefinition.xml", providerXml(entries, "Dravik", true));
  }
  // The base file: its connectivity directory, a short request time-out, then extra.
  void setBase(const std::string& extra) const {
    root.writeBase("CONNECTIVITY_CONFIG_DIR = " + root.connectivityDir() + "\nREQUEST_TIMEOUT = 5\n" + extra);
  }
  static std::string entry(const std::string& alias, const std::string& host, int port,
                           const std::vector<std::string>& transports = {"https"}, const std::string& uri = "/profile",
                           const std::string& ipAddress = "") {
    return entryXml("US", "", alias, host, port > 0 ? std::to_string(port) : "", transports, uri, ipAddress);
  }

  TestCertificates certs;
  RootDataDir root;
};

}  // namespace vesktest
