// Fixtures of the system-context and extension tests: small "biosinfo" programs written for
// one test each, and the outcome of a call that may throw a SystemContextException.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "cmn/Properties.h"
#include "cmn/SystemContextException.h"
#include "common/RootDataDir.h"
#include "common/TempDir.h"
#include "common/VeskFailure.h"

namespace vesktest {

// Whether the program's output file is still in the root data directory.
inline bool outputFileLeft(const RootDataDir& root) { return std::ifstream(root.file("output.properties")).good(); }

// A "biosinfo" program in a directory of its own: a shell script with the given body. The
// script appends a line to runs() each time it starts.
class FakeProgram {
 public:
  explicit FakeProgram(const std::string& body, const std::string& subdirectory = "bin")
      : directory_(dir_.file(subdirectory)) {
    ::mkdir(directory_.c_str(), 0755);
    const std::string path = directory_ + "/biosinfo";
    std::ofstream(path) << "#!/bin/sh\necho run >> '" << dir_.file("runs") << "'\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
  }
  const std::string& directory() const { return directory_; }
  int runs() const {
    std::ifstream in(dir_.file("runs"));
    int count = 0;
    for (std::string line; std::getline(in, line);) ++count;
    return count;
  }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
  std::string directory_;
};

// The configuration properties of a context that finds the program in directory.
inline veskl::Properties programAt(const std::string& directory) {
  veskl::Properties properties;
  properties.setProperty("BinDirectory", directory);
  return properties;
}

// The answer of call, or the text of the SystemContextException it throws.
inline std::string outcome(const std::function<std::string()>& call) {
  std::string answer;
  const auto failure = systemContextFailureOf([&] { answer = call(); });
  return failure ? failure->getMessageText() : answer;
}

}  // namespace vesktest
