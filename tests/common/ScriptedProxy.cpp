/*
 * Runs one thread that accepts loopback connections, reads a request, logs it and plays back the
 * scripted chunks. The public object is a thin shell over State, which the thread works on
 * directly. The request list is shared by both sides under a mutex, and a condition variable tells
 * readers that it grew. A pipe carries the stop signal: the waits poll its read end, so
 * destruction cuts them short. The destructor has to signal and join before State closes the
 * descriptors.
 */
#include "common/ScriptedProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "cmn/FileHandles.h"
#include "common/PeerProcess.h"

namespace vesktest {

using veskl::UniqueFd;

// Owns every descriptor of the proxy and closes them when it ends, after the thread.
struct ScriptedProxy::State {
  State(ProxyScript script, bool ipv6);
  ~State();

  ProxyScript script;
  bool ipv6;
  // Set before the thread starts and not changed afterwards, so it is read without the mutex.
  int port = 0;
  int listener = -1;
  int wakeRead = -1;
  int wakeWrite = -1;
  // Connections kept open for holdOpen. The thread adds to it without a lock, and the destructor
  // reads it after the join.
  std::vector<int> held;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<std::string> requests;
  std::thread thread;

  void run();
  void serve(UniqueFd& connection);
  // Waits for fd to become readable; false when the object ends or seconds pass.
  bool waitReadable(int fd, double seconds) const;
  bool stopping() const;
  // False when the object ends first.
  bool sleepUnlessStopped(double seconds) const;
  void record(std::string request);
};

namespace {

// The listening descriptor, or -1.
int listenOnLoopback(bool ipv6, int* port) {
  UniqueFd fd(socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_storage address;
  socklen_t size = loopbackAddress(ipv6, 0, &address);
  // After bind and listen, getsockname overwrites address with the port the system chose.
  const bool ok = fd.isOpen() && bind(fd.get(), reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                  listen(fd.get(), 64) == 0 && getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &size) == 0;
  if (!ok) return -1;
  *port = portOf(address);
  return fd.release();
}

}  // namespace

ScriptedProxy::State::State(ProxyScript s, bool v6) : script(std::move(s)), ipv6(v6) {
  listener = listenOnLoopback(ipv6, &port);
  int wake[2] = {-1, -1};
  if (listener < 0 || pipe2(wake, O_CLOEXEC) != 0) {
    // A constructor that throws gets no destructor call, so the listener has to be closed here.
    if (listener >= 0) close(listener);
    throw std::runtime_error("no scripted proxy listener");
  }
  wakeRead = wake[0];
  wakeWrite = wake[1];
}

ScriptedProxy::State::~State() {
  for (const int fd : held) close(fd);
  close(listener);
  close(wakeRead);
  close(wakeWrite);
}

ScriptedProxy::ScriptedProxy(ProxyScript script, bool ipv6) : state_(std::make_unique<State>(std::move(script), ipv6)) {
  // The raw pointer stays valid because state_ is released after the destructor has joined the
  // thread.
  state_->thread = std::thread([state = state_.get()] { state->run(); });
}

ScriptedProxy::~ScriptedProxy() {
  // This byte is not read back, so the pipe stays readable and every later poll of wakeRead sees
  // the stop as well.
  const char stop = 's';
  (void)!write(state_->wakeWrite, &stop, 1);
  state_->thread.join();
}

std::string ScriptedProxy::address() const { return state_->ipv6 ? "::1" : "127.0.0.1"; }

int ScriptedProxy::port() const { return state_->port; }

std::vector<std::string> ScriptedProxy::requests(size_t expected) const {
  std::unique_lock<std::mutex> hold(state_->mutex);
  // On a time-out the result is ignored and the caller gets the shorter list.
  state_->changed.wait_for(hold, std::chrono::seconds(5), [&] { return state_->requests.size() >= expected; });
  return state_->requests;
}

bool ScriptedProxy::State::stopping() const {
  pollfd entry{wakeRead, POLLIN, 0};
  return poll(&entry, 1, 0) > 0;
}

bool ScriptedProxy::State::sleepUnlessStopped(double seconds) const {
  pollfd entry{wakeRead, POLLIN, 0};
  // Zero means that the time ran out with no stop signal: 0.1 s becomes a poll of 100 ms.
  return poll(&entry, 1, static_cast<int>(seconds * 1000)) == 0;
}

bool ScriptedProxy::State::waitReadable(int fd, double seconds) const {
  pollfd entries[2] = {{wakeRead, POLLIN, 0}, {fd, POLLIN, 0}};
  for (;;) {
    const int ready = poll(entries, 2, static_cast<int>(seconds * 1000));
    if (ready < 0 && errno == EINTR) continue;
    // The stop signal wins when both descriptors are ready.
    return ready > 0 && entries[0].revents == 0 && entries[1].revents != 0;
  }
}

void ScriptedProxy::State::run() {
  while (!stopping()) {
    if (!waitReadable(listener, 1)) continue;
    UniqueFd connection(accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
    if (connection.isOpen()) serve(connection);
  }
}

void ScriptedProxy::State::record(std::string request) {
  std::lock_guard<std::mutex> hold(mutex);
  requests.push_back(std::move(request));
  changed.notify_all();
}

void ScriptedProxy::State::serve(UniqueFd& connection) {
  std::string request;
  char buffer[4096];
  // The whole text is searched after every receive, since the blank line may be split between two
  // of them. The 5 s limit applies to each wait, not to the whole request.
  while (request.find("\r\n\r\n") == std::string::npos && waitReadable(connection.get(), 5)) {
    const ssize_t count = recv(connection.get(), buffer, sizeof buffer, 0);
    if (count <= 0) break;
    request.append(buffer, static_cast<size_t>(count));
  }
  // Logged even when the client closed early or timed out, so an entry may be partial or empty.
  record(request);
  const int on = 1;
  // Keeps small chunks from being delayed and merged while earlier data is unacknowledged.
  setsockopt(connection.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  for (size_t i = 0; i < script.chunks.size(); ++i) {
    if (i > 0 && !sleepUnlessStopped(script.pauseSeconds)) return;
    const std::string& chunk = script.chunks[i];
    if (send(connection.get(), chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) return;
  }
  // Ownership moves to held; otherwise the connection closes when run() drops it.
  if (script.holdOpen) held.push_back(connection.release());
}

}  // namespace vesktest
