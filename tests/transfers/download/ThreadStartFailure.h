// Makes the start of a thread fail with an exception that is not std::system_error, as
// running out of memory would. This program interposes pthread_create: while a failure is in
// force, the thread that set it gets its first `allowed` starts and then the exception; every
// other thread, and every start while none is in force, goes on to the C library unchanged.
#pragma once

namespace vesktest {

class ThreadStartFailure {
 public:
  explicit ThreadStartFailure(int allowed);
  ~ThreadStartFailure();
  ThreadStartFailure(const ThreadStartFailure&) = delete;
  ThreadStartFailure& operator=(const ThreadStartFailure&) = delete;
};

}  // namespace vesktest
