// A program the local provider starts (the openssl command, tinyproxy): spawned from PATH with
// its output sent to a log file, ended with SIGTERM and reaped when the object ends unless it
// was waited for. Used by one thread.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace veskexample {

class ChildProgram {
 public:
  // Throws std::runtime_error when the program cannot be started.
  ChildProgram(const std::vector<std::string>& arguments, const std::string& logFile);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // Waits for the end; its exit status, or -1 when a signal ended it.
  int wait();
  // True while it runs.
  bool running();

  // Runs a program to its end; throws std::runtime_error unless it exits with 0.
  static void runToEnd(const std::vector<std::string>& arguments, const std::string& logFile);

 private:
  pid_t pid_ = -1;
};

}  // namespace veskexample
