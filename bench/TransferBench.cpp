// Package downloads through HTTPTransport beside `curl --parallel --parallel-max N` fetching
// the same files from the same loopback server, both timed as whole processes (the library
// through bench_TransferDriver), alternated pair by pair: 500 x 16 KiB with 1 and 5 workers,
// into /dev/shm and onto a real disk (there curl is followed by sync of its files, as the
// library flushes each package), and 10 x 100 MiB; min and median of the per-pair ratios.
// The server is a small forked program sending its bodies from memory with keep-alive; its own
// capacity is measured first. Then the time of the per-package set-up (connectivity path,
// property loads) alone and from five threads at once, and the peak memory of a 1 GiB package.
//
//   bench_TransferBench [pairs [capacity|small|large|setup]]     (30 pairs)
//   bench_TransferBench 1 serve      the server alone, for probes of the driver
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchStats.h"
#include "Holmrak/Log.h"
#include "cmn/Config.h"
#include "cmn/DownloadPackage.h"
#include "cmn/HTTPTransport.h"
#include "cmn/HttpURLConnection.h"
#include "common/LocationTestData.h"
#include "common/PeerProcess.h"
#include "common/RootDataDir.h"
#include "common/TempDir.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivityService.h"
#include "conn/HttpConnect.h"
#include "conn/URL.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// --- The server: GET /size/<bytes>/<name> answers <bytes> bytes, with keep-alive. ---

constexpr std::size_t SEND_BLOCK = 1 << 20;

bool sendAll(int fd, const char* data, std::size_t size, int flags = 0) {
  while (size > 0) {
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL | flags);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

void serveConnection(int fd, const std::vector<char>* block) {
  std::string pending;
  char buffer[8192];
  for (;;) {
    std::size_t end;
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) {
        ::close(fd);
        return;
      }
      pending.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string request = pending.substr(0, end);
    pending.erase(0, end + 4);
    const std::size_t at = request.find("/size/");
    const long long size = at == std::string::npos ? 0 : std::atoll(request.c_str() + at + 6);
    const std::string head =
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(size) +
        "\r\n\r\n";
    // The head goes out with the first body bytes.
    bool ok = sendAll(fd, head.data(), head.size(), size > 0 ? MSG_MORE : 0);
    for (long long left = size; ok && left > 0;) {
      const std::size_t piece = static_cast<std::size_t>(std::min<long long>(left, SEND_BLOCK));
      ok = sendAll(fd, block->data(), piece);
      left -= static_cast<long long>(piece);
    }
    if (!ok) {
      ::close(fd);
      return;
    }
  }
}

// A fixed set of threads, each accepting and serving one connection after the other, so that
// a new connection costs the server no thread start.
constexpr int SERVER_THREADS = 32;

[[noreturn]] void runServer(int listener) {
  static const std::vector<char> block = [] {
    std::vector<char> b(SEND_BLOCK);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i % 251);
    return b;
  }();
  const auto serve = [listener] {
    for (;;) {
      const int fd = ::accept(listener, nullptr, nullptr);
      if (fd < 0) continue;
      const int on = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      serveConnection(fd, &block);
    }
  };
  for (int t = 1; t < SERVER_THREADS; ++t) std::thread(serve).detach();
  serve();
  std::abort();
}

struct Server {
  int port = 0;
  pid_t pid = -1;

  Server() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1024) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("cannot listen");
    port = ntohs(address.sin_port);
    pid = fork();
    if (pid == 0) runServer(listener);
    ::close(listener);
  }
  ~Server() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }
  std::string url(long long size, const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port) + "/size/" + std::to_string(size) + "/" + name;
  }
};

// One request on a new connection, the answer read to its end; false on any failure.
bool fetchOnce(int port, long long size, std::vector<char>* buffer) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  const std::string request = "GET /size/" + std::to_string(size) + "/x HTTP/1.1\r\nHost: x\r\n\r\n";
  ok = ok && sendAll(fd, request.data(), request.size());
  std::string head;
  long long body = 0;
  while (ok) {
    const ssize_t got = ::recv(fd, buffer->data(), buffer->size(), 0);
    if (got <= 0) break;
    if (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0) {
      head.append(buffer->data(), static_cast<std::size_t>(got));
      const std::size_t end = head.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      body = static_cast<long long>(head.size() - end - 4);
      head.resize(end + 4);
    } else {
      body += got;
    }
    if (body >= size) break;
  }
  ::close(fd);
  return ok && body == size;
}

// What the server delivers to `clients` plain readers at once, each making `requests`
// requests of `size` bytes on new connections: bytes and requests per second.
std::pair<double, double> serverCapacity(const Server& server, int clients, int requests, long long size) {
  const auto start = Clock::now();
  std::vector<std::thread> readers;
  for (int c = 0; c < clients; ++c)
    readers.emplace_back([&server, requests, size] {
      std::vector<char> buffer(1 << 20);
      for (int r = 0; r < requests; ++r)
        if (!fetchOnce(server.port, size, &buffer)) throw std::runtime_error("server capacity: a request failed");
    });
  for (auto& reader : readers) reader.join();
  const double seconds = secondsSince(start);
  const double total = static_cast<double>(clients) * requests;
  return {total * static_cast<double>(size) / seconds, total / seconds};
}

// --- The two clients, each a whole process: the library's driver and the curl command. ---

struct Scenario {
  const char* name;
  std::string kind;
  int files;
  long long size;
};

// Where the packages go: memory (/dev/shm) or a real disk, where the reference is curl followed
// by sync of the files it wrote, as the library flushes every package and its directory.
struct Medium {
  const char* name;
  std::string base;
  bool flush;
};

class Bench {
 public:
  Bench() : root_(""), shm_("/dev/shm/vesk-transfer-bench-" + std::to_string(getpid())) {
    root_.write("conn/serviceProviderDravikLocationDefinition.xml",
                vesktest::providerXml({vesktest::entryXml("US", "", "Update_Order", "127.0.0.1",
                                                          std::to_string(server_.port), {"http"})}));
    // Opening a path downloads no provider file.
    root_.settleProvider();
    std::filesystem::create_directories(shm_);
    std::filesystem::create_directories(disk_.path());
  }
  ~Bench() { std::filesystem::remove_all(shm_); }

  const Server& server() const { return server_; }
  const std::string& root() const { return root_.path(); }
  Medium memory() const { return {"/dev/shm", shm_, false}; }
  Medium disk() const { return {"disk", disk_.path(), true}; }

  void setWorkers(int workers) const {
    root_.writeBase(veskl::Config::CONNECTIVITY_CONFIG_DIR + " = " + root_.connectivityDir() +
                    "\nDOWNLOAD_CONCURRENT_TASKS_NUM = " + std::to_string(workers) + "\n");
  }

  veskl::ConnectivityPath openPath() const {
    return veskl::ConnectivityService::openPath("", veskl::URL(server_.url(0, "")));
  }

  static std::string freshDirectory(const Medium& medium, const std::string& label) {
    const std::string dir = medium.base + "/" + label;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }

  double library(const Scenario& s, const Medium& medium) const {
    const std::string dir = freshDirectory(medium, "library");
    const vbench::Run run = vbench::runTimed(
        {VESK_TRANSFER_DRIVER, root_.path(), dir, server_.base(), std::to_string(s.files), std::to_string(s.size)});
    if (run.wallSeconds < 0) throw std::runtime_error("the library's driver failed");
    return run.wallSeconds;
  }

  double curl(const Scenario& s, int parallel, const Medium& medium) const {
    const std::string dir = freshDirectory(medium, "curl");
    const std::string config = shm_ + "/curl.cfg";
    std::vector<std::string> sync = {"sync"};
    {
      std::ofstream out(config);
      for (int i = 0; i < s.files; ++i) {
        const std::string file = dir + "/f" + std::to_string(i);
        out << "url = \"" << server_.url(s.size, "f" + std::to_string(i)) << "\"\noutput = \"" << file << "\"\n";
        sync.push_back(file);
      }
      sync.push_back(dir);
    }
    const vbench::Run run = vbench::runTimed({"curl", "-s", "--no-progress-meter", "-f", "--parallel", "--parallel-max",
                                              std::to_string(parallel), "-K", config});
    if (run.wallSeconds < 0) throw std::runtime_error("curl failed");
    if (!medium.flush) return run.wallSeconds;
    const vbench::Run flushed = vbench::runTimed(sync);
    if (flushed.wallSeconds < 0) throw std::runtime_error("sync failed");
    return run.wallSeconds + flushed.wallSeconds;
  }

 private:
  Server server_;
  vesktest::RootDataDir root_;
  vesktest::TempDir disk_;
  std::string shm_;
};

// pairs alternated runs of each (who starts changes with every pair); min and median of the
// per-pair time ratios library/curl, and a row for run-all with the goal.
void compare(const Bench& bench, const Scenario& s, int workers, const Medium& medium, int pairs, double goal) {
  bench.setWorkers(workers);
  std::vector<double> library, curl, ratios;
  for (int r = 0; r < pairs; ++r) {
    if (r % 2 == 0) {
      library.push_back(bench.library(s, medium));
      curl.push_back(bench.curl(s, workers, medium));
    } else {
      curl.push_back(bench.curl(s, workers, medium));
      library.push_back(bench.library(s, medium));
    }
    ratios.push_back(library.back() / curl.back());
  }
  const double low = vbench::minimum(ratios), middle = vbench::median(ratios);
  std::printf(
      "%-14s %-8s workers %d  library min %7.3f s med %7.3f s  curl min %7.3f s med %7.3f s  "
      "time ratio library/curl min %.2f med %.2f (%d pairs)\n",
      s.name, medium.name, workers, vbench::minimum(library), vbench::median(library), vbench::minimum(curl),
      vbench::median(curl), low, middle, pairs);
  std::printf(
      "TRANSFER_ROW|%s on %s, %d worker%s, whole process|curl --parallel-max %d%s|%.3f|%.3f|<= %.1fx its time|%s\n",
      s.name, medium.name, workers, workers == 1 ? "" : "s", workers, medium.flush ? " + sync" : "", low, middle, goal,
      middle <= goal ? "yes" : "NO");
  std::fflush(stdout);
}

// Per-package work alone, from one thread and from five at once, each thread on a path of its
// own: the pieces of one attempt's set-up, a property load, a first request.
void setupCost(const Bench& bench) {
  const std::string url = bench.server().url(1, "one");
  const veskl::ConnectivityPath opened = bench.openPath();
  const auto perCall = [&opened](int threads, int calls, const std::function<void(veskl::ConnectivityPath&)>& call) {
    std::vector<veskl::ConnectivityPath> paths(static_cast<std::size_t>(threads), opened);
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&, t] {
        for (int i = 0; i < calls; ++i) call(paths[t]);
      });
    for (auto& worker : workers) worker.join();
    return secondsSince(start) / (static_cast<double>(threads) * calls) * 1e6;
  };
  const auto addDestination = [&url](veskl::ConnectivityPath& path) { path.addDestination(veskl::URL(url)); };
  const auto prepareWithText = [&url](veskl::ConnectivityPath& path) { path.prepareHttpTransport(url); };
  const auto prepareCurrent = [](veskl::ConnectivityPath& path) { path.prepareHttpTransport(""); };
  const auto load = [](veskl::ConnectivityPath&) { veskl::Config base(veskl::Config::BASE); };
  const auto firstRequest = [&url](veskl::ConnectivityPath&) {
    veskl::HttpURLConnection connection(url, false, "", false, "", 0, "", "");
    connection.getResponseCode();
  };
  std::printf(
      "per-package work in microseconds of wall time per call (a call from 5 threads that takes\n"
      "as long as from 1 is serialised):\n");
  for (int threads : {1, 5})
    std::printf(
        "  %d thread(s): addDestination %6.1f, prepareHttpTransport(url) %6.1f, prepareHttpTransport(\"\") "
        "%6.1f, base property load %6.1f, first request %6.1f\n",
        threads, perCall(threads, 200, addDestination), perCall(threads, 200, prepareWithText),
        perCall(threads, 200, prepareCurrent), perCall(threads, 400, load), perCall(threads, 200, firstRequest));
  std::fflush(stdout);
}

// The peak resident memory of a child downloading one package of size bytes.
void peakMemory(const Bench& bench, long long size) {
  bench.setWorkers(1);
  const pid_t child = fork();
  if (child == 0) {
    try {
      veskl::DownloadPackage package;
      package.setDownloadURL(bench.server().url(size, "huge"));
      package.setSize(static_cast<long>(size));
      const veskl::ConnectivityPath path = bench.openPath();
      veskl::HTTPTransport transport({&package}, nullptr, Bench::freshDirectory(bench.memory(), "huge"), &path);
      transport.download();
      std::filesystem::remove_all(Bench::freshDirectory(bench.memory(), "huge"));
      _exit(package.getState() == veskl::DownloadPackage::DOWNLOADED ? 0 : 1);
    } catch (...) {
      _exit(2);
    }
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  std::printf("peak resident memory of a process downloading %lld MiB: %.1f MiB (exit %d)\n", size >> 20,
              static_cast<double>(usage.ru_maxrss) / 1024, WEXITSTATUS(status));
}

// For strace, perf or callgrind of the driver: prints the root data directory and the server's
// base URL, then serves until its input ends.
int serveForProbes(Bench& bench) {
  std::printf("%s %s\n", bench.root().c_str(), bench.server().base().c_str());
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  const std::string only = argc > 2 ? argv[2] : "";
  Holmrak::Log::SetMinLogLevel(0);
  Bench bench;
  if (pairs == 1 && only == "serve") return serveForProbes(bench);
  if (only.empty() || only == "capacity")
    for (int clients : {1, 5}) {
      const auto large = serverCapacity(bench.server(), clients, 1, 1LL << 30);
      const auto small = serverCapacity(bench.server(), clients, 2000, 16LL << 10);
      std::printf(
          "server capacity, %d plain reader(s): %.0f MiB/s for 1 GiB each; %.0f requests/s of 16 KiB, "
          "each on a new connection\n",
          clients, large.first / (1 << 20), small.second);
    }
  const Scenario small{"500 x 16 KiB", "small", 500, 16LL << 10};
  const Scenario large{"10 x 100 MiB", "large", 10, 100LL << 20};
  if (only.empty() || only == "small")
    for (const Medium& medium : {bench.memory(), bench.disk()}) {
      compare(bench, small, 1, medium, pairs, 1.5);
      compare(bench, small, 5, medium, pairs, 1.0);
    }
  if (only.empty() || only == "large")
    for (int workers : {1, 5}) compare(bench, large, workers, bench.memory(), std::max(1, pairs / 6), 1.0);
  if (!only.empty() && only != "setup") return 0;
  setupCost(bench);
  peakMemory(bench, 1LL << 30);
  return 0;
}
