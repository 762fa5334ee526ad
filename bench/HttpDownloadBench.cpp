// One 256 MiB download over loopback with the body written to /dev/null: HttpURLConnection
// (send, then download) in a small driver process against `curl -s -o /dev/null` on the same
// URL, alternated in one run. The server is bench_sendfile_server, started here; its capacity
// (the rate at which a client that copies nothing takes the body) is printed beside the result,
// so that a ratio never measures the server. Then libcurl's receive buffer sizes, each in
// processes of their own against curl, as many pairs as rounds.
//
//   bench_HttpDownloadBench [rounds]               the comparison (default 30 rounds)
//   bench_HttpDownloadBench --get URL              one download through the library (the driver)
//   bench_HttpDownloadBench --libcurl URL BYTES    one download through libcurl alone
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "Holmrak/Log.h"
#include "SendfileServerProcess.h"
#include "cmn/FileHandles.h"
#include "cmn/HttpURLConnection.h"
#include "common/RootDataDir.h"

namespace {

constexpr long long BODY_SIZE = 256LL << 20;
using vbench::MIB;

using vbench::median;
using vbench::minimum;
using vbench::secondsSince;

size_t toDevNull(char* data, size_t size, size_t count, void* fd) {
  const size_t length = size * count;
  return write(*static_cast<int*>(fd), data, length) == static_cast<ssize_t>(length) ? length : 0;
}

// The driver: one download through the library; prints the transfer's own seconds.
int libraryGet(const std::string& url) {
  Holmrak::Log::SetMinLogLevel(0);
  const vesktest::RootDataDir root;
  const veskl::UniqueFd devNull(open("/dev/null", O_WRONLY | O_CLOEXEC));
  int fd = devNull.get();
  const auto start = std::chrono::steady_clock::now();
  veskl::HttpURLConnection connection(url, false, "", false, "", 0, "", "");
  if (connection.getResponseCode() != 200 || !connection.download(toDevNull, &fd)) return 1;
  std::printf("%.6f\n", secondsSince(start));
  return 0;
}

// Seconds for the whole answer to reach a client that discards it in the kernel (MSG_TRUNC):
// the most any client could get from this server.
double sinkSeconds(int port) {
  const veskl::UniqueFd sock(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Woken for every quarter megabyte rather than for every segment.
  const int lowWater = 256 << 10;
  setsockopt(sock.get(), SOL_SOCKET, SO_RCVLOWAT, &lowWater, sizeof lowWater);
  const auto start = std::chrono::steady_clock::now();
  if (connect(sock.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  const char request[] = "GET /big HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  if (send(sock.get(), request, sizeof request - 1, 0) != static_cast<ssize_t>(sizeof request - 1)) return -1;
  long long total = 0;
  for (;;) {
    const ssize_t got = recv(sock.get(), nullptr, 64 << 20, MSG_TRUNC);
    if (got <= 0) break;
    total += got;
  }
  return total >= BODY_SIZE ? secondsSince(start) : -1;
}

size_t keepStart(char*, size_t size, size_t count, void* calls) {
  return ++*static_cast<int*>(calls) > 1 ? 0 : size * count;
}

// libcurl alone as the library uses it, in a process of its own so that its receive buffer is
// placed as in a fresh process: a first request with libcurl's own piece size, stopped after its
// first piece, then the whole body on the same handle with a receive buffer of bufferSize bytes.
int libcurlGet(const std::string& url, long bufferSize) {
  CURL* handle = curl_easy_init();
  const veskl::UniqueFd devNull(open("/dev/null", O_WRONLY | O_CLOEXEC));
  int fd = devNull.get();
  int calls = 0;
  const auto start = std::chrono::steady_clock::now();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROXY, "");
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, static_cast<long>(CURL_MAX_WRITE_SIZE));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, keepStart);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &calls);
  curl_easy_perform(handle);
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, bufferSize);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, toDevNull);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &fd);
  const CURLcode result = curl_easy_perform(handle);
  curl_easy_cleanup(handle);
  if (result != CURLE_OK) return 1;
  std::printf("%.6f\n", secondsSince(start));
  return 0;
}

double mibPerSecond(double seconds) { return static_cast<double>(BODY_SIZE) / MIB / seconds; }

int compare(int rounds) {
  const SendfileServerProcess server(std::to_string(BODY_SIZE));
  const std::string url = server.url("/big");
  std::vector<double> capacity;
  for (int i = 0; i < 7; ++i) capacity.push_back(mibPerSecond(sinkSeconds(server.port())));

  std::vector<double> wallRatio, transferRatio, cpuRatio, ours, theirs;
  double ourPeak = 0, curlPeak = 0;
  const std::vector<std::string> library = {"/proc/self/exe", "--get", url};
  const std::vector<std::string> curlCommand = {"curl", "-s", "-f", "-o", "/dev/null", "-w", "%{time_total}", url};
  for (int round = 0; round < rounds; ++round) {
    const auto [a, b] = vbench::runAlternating(library, curlCommand, round);
    if (a.wallSeconds < 0 || b.wallSeconds < 0) {
      std::fprintf(stderr, "round %d: a download failed\n", round);
      return 1;
    }
    wallRatio.push_back(b.wallSeconds / a.wallSeconds);
    transferRatio.push_back(b.transferSeconds / a.transferSeconds);
    cpuRatio.push_back(b.cpuSeconds / a.cpuSeconds);
    ours.push_back(mibPerSecond(a.wallSeconds));
    theirs.push_back(mibPerSecond(b.wallSeconds));
    ourPeak = std::max(ourPeak, a.peakMiB);
    curlPeak = std::max(curlPeak, b.peakMiB);
  }

  std::printf("server capacity (client discarding in the kernel): median %.0f MiB/s, min %.0f MiB/s\n",
              median(capacity), minimum(capacity));
  std::printf("256 MiB download, %d rounds alternated, median throughput: library %.0f MiB/s, curl %.0f MiB/s\n",
              rounds, median(ours), median(theirs));
  std::printf("throughput ratio library/curl, whole process: min %.3f median %.3f\n", minimum(wallRatio),
              median(wallRatio));
  std::printf("throughput ratio library/curl, transfer only: min %.3f median %.3f\n", minimum(transferRatio),
              median(transferRatio));
  std::printf(
      "bytes per CPU second ratio library/curl (the kernel's copy shows here, load hardly): min %.3f median %.3f\n",
      minimum(cpuRatio), median(cpuRatio));
  std::printf("peak resident memory: library driver %.1f MiB, curl %.1f MiB\n", ourPeak, curlPeak);
  std::printf("HTTP_ROW|%.3f|%.3f|%.1f|%.0f\n", minimum(wallRatio), median(wallRatio), ourPeak, median(capacity));

  // The receive buffer: a tail shows in the minimum only, so each size gets as many pairs.
  std::printf(
      "libcurl receive buffer, %d pairs with curl alternated, ratio library/curl min / median of the throughput, "
      "and of the bytes per CPU second:\n",
      rounds);
  for (const long size : {64L << 10, 120L << 10, (124L << 10) + 64, 256L << 10, 512L << 10, (512L << 10) + 64}) {
    const std::vector<std::string> sized = {"/proc/self/exe", "--libcurl", url, std::to_string(size)};
    std::vector<double> ratios, cpu;
    for (int round = 0; round < rounds; ++round) {
      const auto [a, b] = vbench::runAlternating(sized, curlCommand, round);
      if (a.wallSeconds <= 0 || b.wallSeconds <= 0) continue;
      ratios.push_back(b.wallSeconds / a.wallSeconds);
      cpu.push_back(b.cpuSeconds / a.cpuSeconds);
    }
    if (!ratios.empty())
      std::printf("  %7ld bytes: %.3f / %.3f   cpu %.3f / %.3f\n", size, minimum(ratios), median(ratios), minimum(cpu),
                  median(cpu));
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--get") == 0) return libraryGet(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "--libcurl") == 0) return libcurlGet(argv[2], std::atol(argv[3]));
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
  return compare(rounds > 0 ? rounds : 30);
}
