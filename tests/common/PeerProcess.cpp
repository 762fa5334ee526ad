/*
 * Starts helper programs and talks to them line by line over pipes, and supplies the loopback
 * sockets and ports that tests need around them. A peer is forked with its standard input and
 * output on two pipes; reading buffers whatever arrives and hands out one line at a time against a
 * deadline. The port helpers share one address builder for IPv4 and IPv6. Failed system calls
 * mostly surface as std::runtime_error.
 */
#include "common/PeerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "common/ChildProcess.h"

namespace vesktest {

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

PeerProcess::PeerProcess(const std::vector<std::string>& argv, bool endsOnEndOfInput)
    : endsOnEndOfInput_(endsOnEndOfInput) {
  // The pointer array is built before the fork, because allocating memory in the child is not
  // async-signal-safe. It points into argv, which outlives the exec.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  int in[2], out[2];
  // Close-on-exec keeps these descriptors out of other programs started later; a stray copy of the
  // write end would stop this peer from seeing end of input. The copies made by dup2 lack the
  // flag, so the peer keeps just its stdin and stdout.
  if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    throw std::runtime_error("pipe");
  }
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Only async-signal-safe calls between fork and exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal will come; a changed parent pid
    // reveals that case.
    if (getppid() != parent) _exit(127);
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    execvp(args[0], args.data());
    // Reached only when exec fails. The parent then sees the output pipe close, which readLine
    // reports by throwing.
    _exit(127);
  }
  // With the parent's copies of the child's ends closed, the peer's exit shows up as end of file
  // on fromChild_.
  close(in[0]);
  close(out[1]);
  toChild_ = in[1];
  fromChild_ = out[0];
  if (pid_ < 0) {
    close(toChild_);
    close(fromChild_);
    throw std::runtime_error("fork");
  }
}

PeerProcess::~PeerProcess() {
  close(toChild_);
  close(fromChild_);
  if (endsOnEndOfInput_ && waitForChild(pid_, 2)) return;
  kill(pid_, SIGTERM);
  if (waitForChild(pid_, 2)) return;
  kill(pid_, SIGKILL);
  waitForChild(pid_, 5);
}

void PeerProcess::writeLine(const std::string& line) {
  const std::string data = line + "\n";
  size_t done = 0;
  // A pipe may accept only part of the data, so the loop goes on from the first unwritten byte; a
  // signal merely repeats the call.
  while (done < data.size()) {
    const ssize_t n = write(toChild_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("peer program's input is closed");
    done += static_cast<size_t>(n);
  }
}

std::string PeerProcess::readLine(double timeoutSeconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  for (;;) {
    // Buffered text is searched before the deadline is checked, so a line already received is
    // returned even with no time left. If one read brings "a\nb\n", this call returns "a" and the
    // next returns "b" without reading.
    const size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) throw std::runtime_error("peer program did not answer in time");
    pollfd fd{fromChild_, POLLIN, 0};
    // Time-outs and interrupted polls both go back to the deadline check above, which decides
    // whether to give up.
    if (poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[65536];
    const ssize_t n = read(fromChild_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("peer program closed its output");
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

int runProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawnp returns the error number itself, with 0 for success.
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  const int status = waitForChild(pid);
  // Statuses of 128 and above count as a program that did not run to a normal end.
  return status < 128 ? status : -1;
}

socklen_t loopbackAddress(bool ipv6, int port, sockaddr_storage* address) {
  *address = sockaddr_storage{};
  if (!ipv6) {
    *reinterpret_cast<sockaddr_in*>(address) = loopback(port);
    return sizeof(sockaddr_in);
  }
  auto* v6 = reinterpret_cast<sockaddr_in6*>(address);
  v6->sin6_family = AF_INET6;
  v6->sin6_port = htons(static_cast<uint16_t>(port));
  v6->sin6_addr = in6addr_loopback;
  return sizeof(sockaddr_in6);
}

int portOf(const sockaddr_storage& address) {
  return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port
                                             : reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

// Binding to port 0 makes the kernel pick a port, and getsockname reads it back. The socket is
// closed before returning, so the port is not reserved.
int freeLoopbackPort(bool ipv6) {
  const int fd = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_storage address;
  socklen_t size = loopbackAddress(ipv6, 0, &address);
  const bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  if (fd >= 0) close(fd);
  if (!ok) throw std::runtime_error("no free loopback port");
  return portOf(address);
}

StuckListener::StuckListener() {
  sockaddr_in address = loopback(0);
  socklen_t size = sizeof address;
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A backlog of 0 holds one connection; the filler takes that place.
  const bool listening =
      listener_ >= 0 && bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      listen(listener_, 0) == 0 && getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  if (listening) filler_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The kernel completes this handshake without any accept call, so the filler stays in the queue.
  // If an earlier step failed, filler_ is still -1 and the same branch cleans up; that must happen
  // here, as a throwing constructor never runs the destructor.
  if (filler_ < 0 || connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    closeAll();
    throw std::runtime_error("no stuck loopback listener");
  }
  port_ = ntohs(address.sin_port);
}

StuckListener::~StuckListener() { closeAll(); }

void StuckListener::closeAll() {
  if (filler_ >= 0) close(filler_);
  if (listener_ >= 0) close(listener_);
  filler_ = listener_ = -1;
}

bool waitForListener(int port, double timeoutSeconds, bool ipv6) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  // At least one attempt is made, even with a time-out of 0. Each attempt uses a new socket, since
  // one whose connect failed cannot be portably reused. A successful probe reaches the listener as
  // a connection that closes without sending data.
  do {
    const int fd = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_storage address;
    const socklen_t size = loopbackAddress(ipv6, port, &address);
    const bool up = connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0;
    close(fd);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (Clock::now() < deadline);
  return false;
}

}  // namespace vesktest
