#include "common/ChildProcess.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace vesktest {
namespace {

constexpr uid_t NOBODY = 65534;

int runChild(const std::function<int()>& body, bool dropPrivileges) {
  const pid_t pid = startChild([&] {
    if (dropPrivileges && (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) return 125;
    return body();
  });
  if (pid < 0) return 125;
  const int status = waitForChild(pid);
  return status < 0 ? 125 : status;
}

int statusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

pid_t startChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  int status = 126;
  try {
    status = body();
  } catch (...) {
  }
  _exit(status);
}

int waitForChild(pid_t pid) {
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, 0);
    if (done == pid) return statusOf(status);
    if (done < 0 && errno != EINTR) return -1;
  }
}

bool waitForChild(pid_t pid, double seconds, int* exitStatus) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  do {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid && exitStatus != nullptr) *exitStatus = statusOf(status);
    if (done == pid || (done < 0 && errno == ECHILD)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (Clock::now() < deadline);
  return false;
}

int runInChild(const std::function<int()>& body) { return runChild(body, false); }

int runUnprivileged(const std::function<int()>& body) { return runChild(body, true); }

}  // namespace vesktest
