// One 256 MiB download over loopback with the body written to /dev/null: HttpURLConnection
// (send, then download) in a small driver process against `curl -s -o /dev/null` on the same
// URL, alternated in one run. The server is bench_sendfile_server, started here; its capacity
// (the rate at which a client that copies nothing takes the body) is printed beside the result,
// so that a ratio never measures the server. Then libcurl's receive buffer sizes, in-process.
//
//   bench_HttpDownloadBench [rounds]      the comparison (default 9 rounds)
//   bench_HttpDownloadBench --get URL     one download through the library (the driver)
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

// libcurl alone, in this process, with a given receive buffer; seconds for the body.
double libcurlSeconds(const std::string& url, long bufferSize) {
  CURL* handle = curl_easy_init();
  const veskl::UniqueFd devNull(open("/dev/null", O_WRONLY | O_CLOEXEC));
  int fd = devNull.get();
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, bufferSize);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, toDevNull);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &fd);
  curl_easy_setopt(handle, CURLOPT_PROXY, "");
  const auto start = std::chrono::steady_clock::now();
  const CURLcode result = curl_easy_perform(handle);
  const double seconds = secondsSince(start);
  curl_easy_cleanup(handle);
  return result == CURLE_OK ? seconds : -1;
}

double mibPerSecond(double seconds) { return static_cast<double>(BODY_SIZE) / MIB / seconds; }

int compare(int rounds) {
  const SendfileServerProcess server(std::to_string(BODY_SIZE));
  const std::string url = server.url("/big");
  std::vector<double> capacity;
  for (int i = 0; i < 7; ++i) capacity.push_back(mibPerSecond(sinkSeconds(server.port())));

  std::vector<double> wallRatio, transferRatio, ours, theirs;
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
  std::printf("peak resident memory: library driver %.1f MiB, curl %.1f MiB\n", ourPeak, curlPeak);
  std::printf("HTTP_ROW|%.3f|%.3f|%.1f|%.0f\n", minimum(wallRatio), median(wallRatio), ourPeak, median(capacity));

  std::printf("libcurl receive buffer, in-process, median of 5 (MiB/s):");
  for (const long size : {16L << 10, 64L << 10, 100L << 10, 256L << 10, 512L << 10, 1L << 20, 2L << 20}) {
    std::vector<double> rates;
    for (int i = 0; i < 5; ++i) rates.push_back(mibPerSecond(libcurlSeconds(url, size)));
    std::printf(" %ldK=%.0f", size >> 10, median(rates));
  }
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--get") == 0) return libraryGet(argv[2]);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
  return compare(rounds > 0 ? rounds : 9);
}
