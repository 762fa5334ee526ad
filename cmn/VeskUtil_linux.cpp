#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>

#include "cmn/FileHandles.h"
#include "cmn/VeskUtil.h"

namespace veskl {
namespace {

constexpr int MAX_INTERFACES = 16;
const std::string LOOPBACK_ADDRESS = "127.0.0.1";

// The dotted address of one interface that is up; "" when it is down or cannot be read.
std::string upInterfaceAddress(int fd, const ifreq& listed) {
  ifreq request = listed;
  if (ioctl(fd, SIOCGIFFLAGS, &request) != 0 || (request.ifr_flags & IFF_UP) == 0) return "";
  request = listed;
  if (ioctl(fd, SIOCGIFADDR, &request) != 0) return "";
  char text[INET_ADDRSTRLEN] = {};
  const auto* address = reinterpret_cast<const sockaddr_in*>(&request.ifr_addr);
  if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)) == nullptr) return "";
  return text;
}

}  // namespace

std::string getLocalIpAddress() {
  std::string result = LOOPBACK_ADDRESS;
  const UniqueFd sock(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (sock.get() < 0) return result;
  ifreq entries[MAX_INTERFACES];
  std::memset(entries, 0, sizeof(entries));
  ifconf list{};
  list.ifc_len = sizeof(entries);
  list.ifc_req = entries;
  if (ioctl(sock.get(), SIOCGIFCONF, &list) != 0) return result;
  // From the last listed to the first: the last listed interface that is up and not loopback wins.
  for (int i = list.ifc_len / static_cast<int>(sizeof(ifreq)) - 1; i >= 0; --i) {
    const std::string address = upInterfaceAddress(sock.get(), entries[i]);
    if (address.empty()) continue;
    result = address;
    if (result != LOOPBACK_ADDRESS) break;
  }
  return result;
}

std::string getSystemName() {
  char name[255] = {};
  if (gethostname(name, sizeof(name) - 1) != 0) return "localhost";
  return name;
}

std::string getOperatingSystemType() {
  utsname system{};
  if (uname(&system) != 0) return "";
  return system.sysname;
}

std::string getOperatingSystemVersion() {
  utsname system{};
  if (uname(&system) != 0) return "";
  return system.release;
}

}  // namespace veskl
