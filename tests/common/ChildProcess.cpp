#include "common/ChildProcess.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesktest {
namespace {

constexpr uid_t NOBODY = 65534;

int runChild(const std::function<int()>& body, bool dropPrivileges) {
  const pid_t pid = fork();
  if (pid < 0) return 125;
  if (pid == 0) {
    if (dropPrivileges && (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(125);
    int status = 126;
    try {
      status = body();
    } catch (...) {
    }
    _exit(status);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return 125;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int runInChild(const std::function<int()>& body) { return runChild(body, false); }

int runUnprivileged(const std::function<int()>& body) { return runChild(body, true); }

}  // namespace vesktest
