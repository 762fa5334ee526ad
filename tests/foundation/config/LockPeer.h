// A forked helper process that holds and releases fcntl record locks on one lock file on
// command, as another program sharing the configuration would. It uses the system calls
// directly, not the library.
#pragma once

#include <sys/types.h>

#include <string>

namespace vesktest {

class LockPeer {
 public:
  explicit LockPeer(const std::string& lockFile);
  ~LockPeer();
  LockPeer(const LockPeer&) = delete;
  LockPeer& operator=(const LockPeer&) = delete;

  // Immediate requests; true when granted.
  bool shared() { return ask('r'); }
  bool exclusive() { return ask('w'); }
  bool release() { return ask('u'); }
  // Whether this process could take such a lock now (F_GETLK), holding nothing itself.
  bool couldShare() { return ask('g'); }
  bool couldExclude() { return ask('G'); }

 private:
  bool ask(char command);
  void send(char command);
  // True when an answer "granted" arrived within timeoutMs.
  bool answered(int timeoutMs);

  pid_t pid_ = -1;
  int toPeer_ = -1;
  int fromPeer_ = -1;
};

// Closes this process's descriptors of file behind their owner's back, so that the owner's
// next use of them fails.
void closeDescriptorsOf(const std::string& file);

}  // namespace vesktest
