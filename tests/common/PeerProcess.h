// A helper program run beside a test (a loopback server, a proxy), with pipes to its standard
// input and output. It dies with the test process, and the object ends it: stdin is closed
// first (a program that ends on end of input gets a moment for that), then SIGTERM and, if it
// lingers, SIGKILL. Used by the thread that made it.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace vesktest {

class PeerProcess {
 public:
  // argv[0] is looked up in PATH. Throws std::runtime_error when it cannot be started.
  explicit PeerProcess(const std::vector<std::string>& argv, bool endsOnEndOfInput = true);
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  pid_t pid() const { return pid_; }
  void writeLine(const std::string& line);
  // One line without its line end; throws when the program closed its output or took longer
  // than timeoutSeconds.
  std::string readLine(double timeoutSeconds = 10);

 private:
  bool endsOnEndOfInput_;
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string pending_;
};

// Runs a program to its end, its output discarded; its exit status, or -1 when it could not run.
int runProgram(const std::vector<std::string>& argv);
// Fills address with 127.0.0.1 (::1 with ipv6) and port; returns the size of that address.
socklen_t loopbackAddress(bool ipv6, int port, sockaddr_storage* address);
// The port of an IPv4 or IPv6 socket address.
int portOf(const sockaddr_storage& address);
// A port on 127.0.0.1 (::1 with ipv6) that was free a moment ago, for programs that need one on
// their command line, or as a closed port.
int freeLoopbackPort(bool ipv6 = false);
// Waits until something accepts connections on 127.0.0.1:port (::1 with ipv6).
bool waitForListener(int port, double timeoutSeconds, bool ipv6 = false);

// A listener on 127.0.0.1 whose accept queue is full and never served: the kernel drops new
// handshakes, so a connection attempt waits until the client's connect time-out ends it.
class StuckListener {
 public:
  // Throws std::runtime_error when the sockets cannot be made.
  StuckListener();
  ~StuckListener();
  StuckListener(const StuckListener&) = delete;
  StuckListener& operator=(const StuckListener&) = delete;

  int port() const { return port_; }

 private:
  void closeAll();

  int listener_ = -1;
  int filler_ = -1;
  int port_ = 0;
};

}  // namespace vesktest
