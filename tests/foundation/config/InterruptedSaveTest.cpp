// A process killed in the middle of a property save: the file keeps its old content, and the
// next save of the same file removes the temporary file the dead process left.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cmn/Config.h"
#include "cmn/internal/FileReplacement.h"
#include "common/ChildProcess.h"
#include "common/FileContent.h"
#include "common/RootDataDir.h"

namespace {

using veskl::Config;

// The temporary files of saves of the connectivity file.
std::vector<std::string> temporariesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(Config::CONNECT + ".tmp", 0) == 0) names.push_back(name);
  }
  return names;
}

TEST(InterruptedSaveTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
  const vesktest::RootDataDir root("", "A = old\n");
  const std::string connect = root.file(Config::CONNECT);
  const std::string before = vesktest::readFile(connect);
  const pid_t child = vesktest::startChild([&] {
    // Killed with the new content written and flushed, just before it would take the file's place.
    veskl::setBeforeCommitHook([](const std::string&) { kill(getpid(), SIGKILL); });
    Config config;
    config.load(Config::CONNECT, true, true);
    config.setProperty("A", "lost");
    config.store(true);
    return 0;
  });
  ASSERT_EQ(vesktest::waitForChild(child), 128 + SIGKILL);
  EXPECT_EQ(vesktest::readFile(connect), before) << "nothing torn";
  ASSERT_EQ(temporariesIn(root.path()).size(), 1u) << "the killed save left its temporary file";

  Config config;
  config.load(Config::CONNECT, true, true);
  config.setProperty("B", "next");
  config.store(true);
  EXPECT_EQ(Config(Config::CONNECT).getProperty("A"), "old");
  EXPECT_EQ(Config(Config::CONNECT).getProperty("B"), "next");
  EXPECT_EQ(temporariesIn(root.path()), std::vector<std::string>{}) << "no temporary file is left";
}

}  // namespace
