/*
 * Cuts the process off from the real network in three steps: new namespaces, loopback brought up,
 * then prepared files bound over the system's resolver files. Each step returns an empty string on
 * success or a reason, and the first reason stops the sequence. The order matters, because the
 * later steps need the powers and the privacy that the new namespaces give.
 */
#include "common/LoopbackOnly.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "cmn/FileHandles.h"

namespace vesktest {

namespace {

// Reads errno, so it must be called straight after the failing call.
std::string failure(const std::string& step) { return step + ": " + std::strerror(errno); }

bool writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

// Without privilege, a user namespace in which this uid is root gives the same powers.
std::string enterNamespaces() {
  if (unshare(CLONE_NEWNS | CLONE_NEWNET) == 0) return "";
  // Both ids are read before unshare; inside the new user namespace they are unmapped until the
  // maps below are written.
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0) return failure("unshare");
  // The kernel lets an unprivileged process write gid_map only after setgroups is denied, so this
  // order is fixed. With uid 1000 the map reads "0 1000 1": one id, root inside and 1000 outside.
  if (!writeFile("/proc/self/setgroups", "deny") ||
      !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
    return "cannot map the user namespace";
  return "";
}

std::string loopbackUp() {
  const veskl::UniqueFd sock(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (sock.get() < 0) return failure("socket");
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  if (ioctl(sock.get(), SIOCGIFFLAGS, &request) != 0) return failure("SIOCGIFFLAGS lo");
  // A new network namespace starts with lo down. The current flags were read first so that the
  // other bits are kept.
  request.ifr_flags |= IFF_UP | IFF_RUNNING;
  if (ioctl(sock.get(), SIOCSIFFLAGS, &request) != 0) return failure("SIOCSIFFLAGS lo");
  return "";
}

bool exists(const char* path) {
  struct stat status {};
  return stat(path, &status) == 0;
}

// The bind mounts stay inside the private mount namespace.
std::string mountFiles(const TempDir& dir) {
  // Where / is a shared mount, the binds below would otherwise spread back to the rest of the
  // system.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return failure("make / private");
  if (mount(dir.file("hosts").c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr) != 0) return failure("bind /etc/hosts");
  // A missing resolv.conf or nsswitch.conf already means loopback DNS and files first.
  if (exists("/etc/resolv.conf") &&
      mount(dir.file("resolv.conf").c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
    return failure("bind /etc/resolv.conf");
  if (exists("/etc/nsswitch.conf") &&
      mount(dir.file("nsswitch.conf").c_str(), "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr) != 0)
    return failure("bind /etc/nsswitch.conf");
  // A name service cache daemon would answer from the real resolver.
  for (const char* cache : {"/run/nscd", "/var/run/nscd"}) {
    // An empty tmpfs over the directory hides the daemon's socket, so lookups fall back to the
    // files.
    if (exists(cache) && mount("none", cache, "tmpfs", 0, nullptr) != 0) return failure("hide nscd");
  }
  return "";
}

}  // namespace

std::string enterLoopbackOnly(const TempDir& dir, const std::string& hostsFileContent) {
  dir.write("hosts", hostsFileContent);
  dir.write("resolv.conf", "");
  dir.write("nsswitch.conf", "hosts: files dns\n");
  std::string reason = enterNamespaces();
  if (reason.empty()) reason = loopbackUp();
  if (reason.empty()) reason = mountFiles(dir);
  return reason;
}

}  // namespace vesktest
