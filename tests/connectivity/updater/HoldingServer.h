// A loopback HTTP/1.1 server (127.0.0.1, a free port) for races and kills in the middle of a
// provider file download: every request gets a body of its own, made from its number, and
// each answer can be held after its first half.
//
//   HoldingServer server([](int n) { return providerText(n); });
//   server.holdEachUntilAnother(0.5);  // overlap two downloads when two are running
//   server.holdRequest(1);             // or: hold the answer to request 1 until release()
//   server.waitForHeld(30);            // ... the test kills the downloading child here
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesktest {

class HoldingServer {
 public:
  using Body = std::function<std::string(int request)>;

  explicit HoldingServer(Body body);
  ~HoldingServer();
  HoldingServer(const HoldingServer&) = delete;
  HoldingServer& operator=(const HoldingServer&) = delete;

  std::string url(const std::string& path) const;
  // Each answer waits after its first half until a later request has arrived, or seconds.
  void holdEachUntilAnother(double seconds);
  // The answer to request number n (from 0) waits after its first half until release().
  void holdRequest(int n);
  // True once the held answer has sent its first half.
  bool waitForHeld(double seconds);
  void release();
  // Requests read so far.
  int requestCount();
  // The body of every request so far, by its number.
  std::map<int, std::string> bodies();

 private:
  void acceptLoop();
  void answer(int fd);
  void holdAfterHalf(int number);

  Body body_;
  int listener_ = -1;
  int port_ = 0;
  std::mutex lock_;
  std::condition_variable changed_;
  bool stopping_ = false;
  int requests_ = 0;
  double holdForAnother_ = -1;
  int heldRequest_ = -1;
  bool held_ = false;
  bool released_ = false;
  std::map<int, std::string> bodies_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace vesktest
