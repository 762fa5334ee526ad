#include "cmn/XLinuxSystemContext.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "cmn/Config.h"
#include "cmn/VeskLog.h"

extern char** environ;

namespace veskl {
namespace {

const std::string PROGRAM = "biosinfo";

class SpawnActions {
 public:
  SpawnActions() : valid_(posix_spawn_file_actions_init(&actions_) == 0) {}
  ~SpawnActions() {
    if (valid_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  // Standard output of the child goes to path, created or emptied first.
  bool redirectOutput(const std::string& path) {
    return valid_ && posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, path.c_str(),
                                                      O_WRONLY | O_CREAT | O_TRUNC, 0600) == 0;
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool valid_;
};

// Removes the program's output file whichever way the run went.
class OutputFile {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) {}
  ~OutputFile() { std::remove(path_.c_str()); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Starts the program directly, without a shell or arguments, and waits for it; true when it
// ended by a normal exit with status 0.
bool runProgram(const std::string& program, const std::string& outputFile) {
  if (program.empty()) return false;
  SpawnActions actions;
  if (!actions.redirectOutput(outputFile)) return false;
  std::string argument0 = program;
  char* const argv[] = {argument0.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), actions.get(), nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) == -1)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string currentDirectory() {
  std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
  return path ? std::string(path.get()) : std::string();
}

}  // namespace

const std::string XLinuxSystemContext::CLASS = "veskl::XLinuxSystemContext";

XLinuxSystemContext::XLinuxSystemContext(Properties properties) : IntelSystemContext(std::move(properties)) {
  retrieveOSProperties();
  retrieveProperties();
}

void XLinuxSystemContext::retrieveOSProperties() {
  if (readKernelNames(&osType, &osRelease, &machine)) systemProps_.setProperty(SYSTEM_OS_VERSION, osRelease);
}

std::string XLinuxSystemContext::getExecCommandString() {
  std::string directory = props_.getProperty(BIN_DIRECTORY);
  if (directory.empty()) {
    directory = props_.getProperty(CONFIG_LOCATION);
    if (directory.empty()) directory = currentDirectory();
    if (endsWith(directory, "data"))
      directory.replace(directory.size() - 4, 4, "bin");
    else if (!directory.empty())
      directory += "/bin";
  }
  // Without any directory there is no program to trust, rather than one at "/biosinfo".
  if (directory.empty()) return "";
  return endsWith(directory, "/") ? directory + PROGRAM : directory + "/" + PROGRAM;
}

void XLinuxSystemContext::retrieveProperties() {
  static const std::string METHOD = "retrieveProperties()";
  const std::string root = Config::getRootDataDirectory();
  // Without a root data directory the output would land in "/": nothing is run then.
  if (!root.empty()) {
    const OutputFile output(root + "/" + OUTPUT_FILE);
    if (runProgram(getExecCommandString(), output.path())) {
      systemProps_.load(output.path().c_str());
      return;
    }
  }
  VESK_TRACE(INFO, CLASS, METHOD, "Retrieve system info error!", nullptr);
}

std::string XLinuxSystemContext::getOperatingSystemType() const { return osType; }

int XLinuxSystemContext::getSystemArchitecture() const { return architectureOf(machine, ""); }

std::string XLinuxSystemContext::getLocalDateTime() { return localDateTimeText(); }

// This platform's choice for SystemContext::getContext.
std::unique_ptr<SystemContext> SystemContext::makePlatformContext(Properties properties) {
  return std::make_unique<XLinuxSystemContext>(std::move(properties));
}

}  // namespace veskl
