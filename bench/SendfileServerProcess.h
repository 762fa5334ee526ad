// bench_sendfile_server run for the life of the object (ended and waited for with it), for the
// benchmarks that compare a download with curl on the same loopback server.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class SendfileServerProcess {
 public:
  // argument: the body's size in bytes, or a file whose content is the body.
  explicit SendfileServerProcess(const std::string& argument) {
    int out[2];
    if (pipe(out) != 0) std::exit(1);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      execl(VESK_SENDFILE_SERVER, VESK_SENDFILE_SERVER, argument.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    char line[32] = {};
    const ssize_t got = read(out[0], line, sizeof line - 1);
    close(out[0]);
    port_ = got > 0 ? std::atoi(line) : 0;
    if (pid_ < 0 || port_ <= 0) {
      std::fprintf(stderr, "the server did not start\n");
      std::exit(1);
    }
  }
  ~SendfileServerProcess() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  SendfileServerProcess(const SendfileServerProcess&) = delete;
  SendfileServerProcess& operator=(const SendfileServerProcess&) = delete;

  int port() const { return port_; }
  // Every path gets the same body.
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};
