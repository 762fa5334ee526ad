// One 250 MiB upload (the largest file an upload takes) over loopback, http and https: the
// library's HTTPClientUpload in a small driver process against `curl -F` posting the same file
// to the same receiver, alternated round by round. The receiver is bench_upload_receiver,
// started here; its capacity (the rate at which it takes a body sent from memory) is printed
// beside the result, so that a ratio never measures the receiver.
//
//   bench_UploadBench [rounds]                     the comparison (default 7 rounds)
//   bench_UploadBench --upload URL FILE TRUSTLIST  one upload through the library (the driver)
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchStats.h"
#include "Holmrak/Log.h"
#include "cmn/FileHandles.h"
#include "cmn/UploadManager.h"
#include "common/FileContent.h"
#include "common/HttpPeer.h"
#include "common/RootDataDir.h"
#include "common/TempDir.h"
#include "common/TestCertificates.h"
#include "conn/ConnectivityService.h"
#include "transfers/upload/UploadTestSupport.h"

// The program has two roles, chosen in main by its arguments. As the comparison, it writes one
// payload file, then for each scheme starts a receiver as a Child, learns the port from the first
// line it prints, probes its capacity and times library and curl in rounds. For the library's side
// it runs its own executable again with --upload, which lands in libraryUpload. Failures travel up
// as -1 or false, and a failed round ends the whole comparison.
extern char** environ;

namespace {

constexpr long long FILE_SIZE = veskl::UploadManager::MAX_FILE_SIZE;
using vbench::MIB;

using vbench::median;
using vbench::minimum;
using vbench::secondsSince;

// The rate holds only for a transfer of FILE_SIZE bytes: with 250 MiB, 0.5 s gives 500 MiB/s.
double mibPerSecond(double seconds) { return static_cast<double>(FILE_SIZE) / MIB / seconds; }

// The driver: one upload through the library; prints the upload's own seconds.
int libraryUpload(const std::string& url, const std::string& file, const std::string& trustList) {
  Holmrak::Log::SetMinLogLevel(0);
  const vesktest::RootDataDir root("UPLOAD_MAX_RETRIES = 1\n");
  // The location entry and trust list are written before openPath, which is called on this data
  // directory. The entry's port 80 is not the receiver's; the upload's target comes from the url
  // handed to the post below.
  root.write("conn/serviceProviderDravikLocationDefinition.xml",
             vesktest::providerXml({vesktest::entryXml("US", "", "Profile", "127.0.0.1", "80", {"http"}, "/")}));
  root.write("TrustList.pem", vesktest::readFile(trustList));
  root.settleProvider();
  const vesktest::DataPortPtr port =
      vesktest::dataPort({{vesktest::post(url, "/up", {{200, 1, 1}}, {vesktest::filePart("file", "payload.bin")})}});
  veskl::ConnectivityPath path = veskl::ConnectivityService::openPath("", "Profile");
  std::unique_ptr<veskl::UploadManager> upload(veskl::UploadManager::createUploadInstance(file, port.get(), &path));
  // The clock starts after the set-up, so the printed figure covers upload() alone. compareOne
  // does not read it: it uses the wallSeconds of the whole run, set-up included.
  const auto start = std::chrono::steady_clock::now();
  upload->upload();
  std::printf("%.6f\n", secondsSince(start));
  return 0;
}

// A child process with its standard output on a pipe; ended and waited for with the object.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv) {
    int out[2];
    if (pipe(out) != 0) std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child gets no use from the read end, so it is closed there and only the parent holds it.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    // The pointers borrow the strings in argv, which must outlive the spawn call; the cast only
    // satisfies the char* signature.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or reads from the pipe would never see end
    // of file once the child exits.
    close(out[1]);
    output_ = out[0];
  }
  ~Child() {
    // A failed spawn leaves pid_ at -1, and kill(-1) would signal every process this user may
    // signal, hence the check.
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    close(output_);
  }
  // A copy would end the same process and close the same descriptor a second time.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reading byte by byte takes nothing past the newline, so later output stays in the pipe. If the
  // spawn failed, the result is empty and compareOne's atoi turns it into port 0.
  std::string firstLine() const {
    std::string line;
    char c;
    while (read(output_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // Everything it prints, then its exit; false when it failed.
  bool finish(std::string& printed, rusage& usage) {
    char buffer[256];
    for (ssize_t got; (got = read(output_, buffer, sizeof buffer)) > 0;)
      printed.append(buffer, static_cast<size_t>(got));
    int status = 0;
    waited_ = true;
    return pid_ > 0 && wait4(pid_, &status, 0, &usage) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  bool waited_ = false;
};

// Seconds for a body sent from memory to be taken whole by the receiver, over TLS when tls.
double capacitySeconds(int port, SSL_CTX* tls) {
  const veskl::UniqueFd sock(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Connecting and the TLS handshake count towards the time, as they do for the two clients. Every
  // failure from here on returns -1.
  const auto start = std::chrono::steady_clock::now();
  if (connect(sock.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  // A null session selects the plain socket for both sending and receiving. Being declared after
  // sock, it is freed while the descriptor is still open.
  std::unique_ptr<SSL, void (*)(SSL*)> session(tls != nullptr ? SSL_new(tls) : nullptr, SSL_free);
  if (session) {
    SSL_set_fd(session.get(), sock.get());
    if (SSL_connect(session.get()) != 1) return -1;
  }
  const auto sendAll = [&](const char* data, long long size) {
    for (long long done = 0; done < size;) {
      // SSL_write takes an int length, so a piece is capped at 1 MiB; a short send only advances
      // done by what was taken.
      const int n = static_cast<int>(std::min<long long>(size - done, 1 << 20));
      const long sent = session ? SSL_write(session.get(), data + done, n) : send(sock.get(), data + done, n, 0);
      if (sent <= 0) return false;
      done += sent;
    }
    return true;
  };
  const std::string head =
      "POST /up HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(FILE_SIZE) + "\r\n\r\n";
  static std::vector<char> block(1 << 20, 'x');
  if (!sendAll(head.data(), static_cast<long long>(head.size()))) return -1;
  for (long long done = 0; done < FILE_SIZE; done += static_cast<long long>(block.size()))
    if (!sendAll(block.data(), std::min<long long>(FILE_SIZE - done, static_cast<long long>(block.size())))) return -1;
  char answer[64];
  // Waiting for the first bytes of the answer keeps data still sitting in socket buffers from
  // counting as taken.
  const long got =
      session ? SSL_read(session.get(), answer, sizeof answer) : recv(sock.get(), answer, sizeof answer, 0);
  return got > 0 ? secondsSince(start) : -1;
}

// low and mid are the minimum and median of curl's time over the library's, so above 1 the library
// was faster. peak is the library's highest memory over the rounds in MiB; capacity, ours and
// theirs are median MiB/s.
struct Row {
  std::string scheme;
  double low, mid, peak, capacity, ours, theirs;
};

// Fills row only when every round succeeded; on false it is left as it was. The receiver serves
// both the capacity probe and all rounds, and ends with the Child on return.
bool compareOne(const std::string& scheme, const std::string& receiver, const vesktest::TestCertificates& certs,
                const std::string& file, int rounds, Row& row) {
  const bool tls = scheme == "https";
  std::vector<std::string> receiverArgs = {receiver};
  if (tls) {
    receiverArgs.push_back(certs.signedForLoopback().certificateFile);
    receiverArgs.push_back(certs.signedForLoopback().keyFile);
  }
  Child server(receiverArgs);
  const int port = std::atoi(server.firstLine().c_str());
  if (port <= 0) return false;
  const std::string url = scheme + "://127.0.0.1:" + std::to_string(port);
  std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> context(tls ? SSL_CTX_new(TLS_client_method()) : nullptr, SSL_CTX_free);
  std::vector<double> capacity;
  for (int i = 0; i < 5; ++i) capacity.push_back(mibPerSecond(capacitySeconds(port, context.get())));

  // These make five arguments with the program name, the count main requires for the driver role.
  // The url has no path, because libraryUpload adds "/up" itself, whereas curl's gets it here.
  const std::vector<std::string> library = {"/proc/self/exe", "--upload", url, file, certs.caFile()};
  // With -f an HTTP error makes curl fail instead of yielding a time, and --noproxy keeps the
  // loopback request direct. The file name matches the part libraryUpload sends.
  std::vector<std::string> curlCommand = {
      "curl",     "-s", "-f", "--noproxy", "*", "-o", "/dev/null", "-F", "file=@" + file + ";filename=payload.bin",
      url + "/up"};
  if (tls) curlCommand.insert(curlCommand.begin() + 1, {"--cacert", certs.caFile()});
  std::vector<double> ratio, ours, theirs;
  double peak = 0;
  for (int round = 0; round < rounds; ++round) {
    // Whichever side runs first in this round, a is the library's run and b is curl's.
    const auto [a, b] = vbench::runAlternating(library, curlCommand, round);
    if (a.wallSeconds < 0 || b.wallSeconds < 0) {
      std::fprintf(stderr, "%s round %d: an upload failed\n", scheme.c_str(), round);
      return false;
    }
    // Dividing within a round compares neighbouring runs: curl at 0.6 s against the library at 0.5
    // s gives 1.2. The minimum is thus the library's worst round.
    ratio.push_back(b.wallSeconds / a.wallSeconds);
    ours.push_back(mibPerSecond(a.wallSeconds));
    theirs.push_back(mibPerSecond(b.wallSeconds));
    peak = std::max(peak, a.peakMiB);
  }
  row = {scheme, minimum(ratio), median(ratio), peak, median(capacity), median(ours), median(theirs)};
  return true;
}

int compare(int rounds) {
  const vesktest::TempDir dir;
  const std::string file = dir.file("payload.bin");
  {
    // The inner scope closes the stream, so the file is written out before anything uploads it;
    // min trims the last block if FILE_SIZE is not a multiple of the block.
    std::ofstream out(file, std::ios::binary);
    const std::string block = vesktest::patternBody(1 << 20);
    for (long long done = 0; done < FILE_SIZE; done += static_cast<long long>(block.size()))
      out.write(block.data(), static_cast<std::streamsize>(std::min<long long>(block.size(), FILE_SIZE - done)));
  }
  const vesktest::TestCertificates certs;
  const std::string receiver = VESK_UPLOAD_RECEIVER;
  std::printf(
      "scheme | receiver capacity MiB/s | library MiB/s | curl MiB/s | ratio min | ratio median | "
      "driver peak MiB\n");
  for (const std::string scheme : {"http", "https"}) {
    Row row;
    if (!compareOne(scheme, receiver, certs, file, rounds, row)) return 1;
    std::printf("%s | %.0f | %.0f | %.0f | %.3f | %.3f | %.1f\n", row.scheme.c_str(), row.capacity, row.ours,
                row.theirs, row.low, row.mid, row.peak);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--upload") return libraryUpload(argv[2], argv[3], argv[4]);
  // Zero, negative or non-numeric input becomes one round, so minimum and median never get an
  // empty list.
  return compare(argc > 1 ? std::max(1, std::atoi(argv[1])) : 7);
}
