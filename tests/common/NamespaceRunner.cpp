/*
 * Runs a test body in a child that first enters the loopback-only namespaces, leaving the calling
 * process where it was. The exit status carries the outcome, and a pipe carries the reason when
 * the namespaces cannot be made.
 */
#include "common/NamespaceRunner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "cmn/FileHandles.h"
#include "cmn/VeskException.h"
#include "common/ChildProcess.h"
#include "common/LoopbackOnly.h"
#include "common/TempDir.h"

namespace vesktest {

const char* const TEST_HOSTS =
    "127.0.0.1 localhost\n"
    "::1 localhost\n"
    "127.0.0.4 single.test\n"
    "127.0.0.2 multi.test\n"
    "127.0.0.3 multi.test\n"
    "::1 v6only.test\n"
    "127.0.0.5 MixedCase.Vesk.Test\n";

namespace {

void report(int fd, const std::string& reason) {
  const ssize_t written = write(fd, reason.data(), reason.size());
  (void)written;
}

}  // namespace

int runInNamespace(const std::string& hostsFileContent, const std::function<void()>& body,
                   std::string* unavailableReason) {
  const TempDir dir;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return 125;
  veskl::UniqueFd readEnd(fds[0]);
  veskl::UniqueFd writeEnd(fds[1]);
  // Text still buffered here would be copied into the child and printed twice.
  std::fflush(stdout);
  std::fflush(stderr);
  const int status = runInChild([&]() {
    const std::string reason = enterLoopbackOnly(dir, hostsFileContent);
    if (!reason.empty()) {
      report(writeEnd.get(), reason);
      return NAMESPACE_UNAVAILABLE;
    }
    // Stays 126 unless the body returns normally, so both catch branches only need to print.
    int result = 126;
    try {
      body();
      result = ::testing::Test::HasFailure() ? 1 : 0;
    } catch (const veskl::VeskException& e) {
      std::fprintf(stderr, "the namespace body threw %s\n", e.toString().c_str());
    } catch (...) {
      std::fprintf(stderr, "the namespace body threw\n");
    }
    std::fflush(stdout);
    std::fflush(stderr);
    return result;
  });
  // The read loop below ends at end of file, which arrives only once every write end is closed,
  // including this one.
  writeEnd.close();
  std::string reason;
  char buffer[512];
  ssize_t n = 0;
  while ((n = read(readEnd.get(), buffer, sizeof(buffer))) > 0) reason.append(buffer, static_cast<size_t>(n));
  // Empty whenever the body was reached, since the child writes to the pipe only on failed
  // namespace entry.
  if (unavailableReason != nullptr) *unavailableReason = reason;
  return status;
}

}  // namespace vesktest
