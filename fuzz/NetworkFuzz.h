// What the fuzz targets that play a server share: a process that can reach loopback only, a
// bound on every input's call, and the checks that a secret reached neither a plain
// connection nor a trace line. A finding prints what it saw and aborts, so that libFuzzer keeps
// the input.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/LogCapture.h"
#include "common/LoopbackOnly.h"
#include "common/SecretForms.h"
#include "common/TempDir.h"

namespace vesktest {

[[noreturn]] inline void finding(const std::string& what) {
  std::fprintf(stderr, "FINDING: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// Whatever a fuzzed answer names (a redirect, a host), no lookup and no connection can leave
// the machine: the target runs in namespaces of its own or not at all. Call it first, while the
// process has one thread.
inline void loopbackOnly() {
  static const TempDir dir;
  const std::string reason = enterLoopbackOnly(dir, "127.0.0.1 localhost\n::1 localhost\n");
  if (!reason.empty()) finding("no private network namespace (" + reason + "); not run against the real network");
}

// While it lives, the input's calls must end within seconds: a watchdog thread aborts the
// process otherwise (below libFuzzer's own -timeout, with the call named).
class CallBound {
 public:
  CallBound(int seconds, const char* what) {
    watchdog();
    what_.store(what);
    deadline_.store(now() + seconds * 1000LL);
  }
  ~CallBound() { deadline_.store(0); }
  CallBound(const CallBound&) = delete;
  CallBound& operator=(const CallBound&) = delete;

 private:
  static long long now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  static void watchdog() {
    static const bool started = [] {
      std::thread([] {
        for (;;) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          const long long deadline = deadline_.load();
          if (deadline != 0 && now() > deadline) finding(std::string("unbounded call: ") + what_.load());
        }
      }).detach();
      return true;
    }();
    (void)started;
  }

  inline static std::atomic<long long> deadline_{0};
  inline static std::atomic<const char*> what_{""};
};

// An input that itself holds the secret (libFuzzer learns the texts that the checks compare)
// would make an echo of the answer look like a leak: such inputs are refused (return -1).
inline bool holdsSecret(const uint8_t* data, size_t size, const std::string& secret, const std::string& userId = "") {
  const std::string input(reinterpret_cast<const char*>(data), size);
  return !secretFormIn(input, secret, userId).empty() || (!userId.empty() && input.find(userId) != std::string::npos);
}

// Aborts when text holds the secret in any of its forms.
inline void expectNoSecret(const std::string& where, const std::string& text, const std::string& secret,
                           const std::string& userId = "") {
  const std::string form = secretFormIn(text, secret, userId);
  if (!form.empty()) finding("the secret appears " + form + " " + where);
}

inline void expectNoSecretTraced(const LogCapture& log, const std::string& secret, const std::string& userId = "") {
  for (const std::string& text : log.texts()) expectNoSecret("in the trace line: " + text, text, secret, userId);
}

}  // namespace vesktest
