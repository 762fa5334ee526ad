/*
 * Runs a second process that takes, drops and probes record locks on request, because fcntl locks
 * belong to a process and never conflict within one. The test writes a one-letter command to one
 * pipe and reads '1' or '0' from the other, so each command has to be answered before the next is
 * sent.
 */
#include "LockPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "common/ChildProcess.h"

namespace vesktest {
namespace {

// F_SETLK returns at once when another process is in the way. Start and length stay zero, which
// covers the whole file.
bool setLock(int fd, short type) {
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  return fcntl(fd, F_SETLK, &request) == 0;
}

bool couldLock(const std::string& lockFile, short type) {
  const int probe = open(lockFile.c_str(), O_RDWR | O_CREAT, 0666);
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  // F_GETLK takes no lock: it sets the type to F_UNLCK if nothing conflicts. Locks of the asking
  // process itself are not reported.
  const bool free = probe >= 0 && fcntl(probe, F_GETLK, &request) == 0 && request.l_type == F_UNLCK;
  if (probe >= 0) close(probe);
  return free;
}

[[noreturn]] void serve(const std::string& lockFile, int in, int out) {
  const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT, 0666);
  char command = 0;
  while (read(in, &command, 1) == 1 && command != 'q') {
    bool granted = false;
    switch (command) {
      case 'r':
        granted = setLock(fd, F_RDLCK);
        break;
      case 'w':
        granted = setLock(fd, F_WRLCK);
        break;
      case 'u':
        granted = setLock(fd, F_UNLCK);
        break;
      case 'g':
        granted = couldLock(lockFile, F_RDLCK);
        break;
      case 'G':
        granted = couldLock(lockFile, F_WRLCK);
        break;
      default:
        break;
    }
    const char answer = granted ? '1' : '0';
    if (write(out, &answer, 1) != 1) break;
  }
  // Leaves without running the exit handlers copied from the test process.
  _exit(0);
}

}  // namespace

LockPeer::LockPeer(const std::string& lockFile) {
  int down[2];
  int up[2];
  if (pipe(down) != 0 || pipe(up) != 0) throw std::runtime_error("pipe failed");
  pid_ = startChild([&] {
    // Each side closes the ends it does not use, so that a read sees the end of the pipe once the
    // other side is gone.
    close(down[1]);
    close(up[0]);
    serve(lockFile, down[0], up[1]);
    return 0;
  });
  if (pid_ < 0) throw std::runtime_error("fork failed");
  close(down[0]);
  close(up[1]);
  toPeer_ = down[1];
  fromPeer_ = up[0];
}

LockPeer::~LockPeer() {
  send('q');
  close(toPeer_);
  close(fromPeer_);
  waitForChild(pid_);
}

void LockPeer::send(char command) {
  if (write(toPeer_, &command, 1) != 1) throw std::runtime_error("lock peer gone");
}

bool LockPeer::answered(int timeoutMs) {
  struct pollfd ready {
    fromPeer_, POLLIN, 0
  };
  // No answer in time counts as a refusal.
  if (poll(&ready, 1, timeoutMs) != 1) return false;
  char answer = 0;
  return read(fromPeer_, &answer, 1) == 1 && answer == '1';
}

bool LockPeer::ask(char command) {
  send(command);
  return answered(10000);
}

void closeDescriptorsOf(const std::string& file) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // The link holds the resolved absolute path, so file has to be given in that form to match.
    if (std::filesystem::read_symlink(entry.path(), error) == file) close(std::stoi(entry.path().filename()));
  }
}

}  // namespace vesktest
