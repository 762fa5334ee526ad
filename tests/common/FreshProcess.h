// For tests that need the library's process-wide state as it is at load (no root data
// directory yet, no system context yet). ctest runs each test in a process of its own; when a
// test program runs several tests at once, such a test runs again alone in a new process of
// the same program, and that run's result is the test's result.
#pragma once

namespace vesktest {

// True when the calling test runs alone in this process: the test body goes on. Otherwise runs
// the test in a new process, records a failure when that run fails, and returns false.
bool aloneInProcess();

}  // namespace vesktest

// At the top of such a test's body.
#define VESK_NEEDS_FRESH_PROCESS()           \
  do {                                       \
    if (!vesktest::aloneInProcess()) return; \
  } while (false)
