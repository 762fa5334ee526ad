// A store on a full file system must fail and leave the old file as it was.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <cstdio>
#include <fstream>
#include <optional>

#include "cmn/Config.h"
#include "cmn/VeskException.h"
#include "common/ChildProcess.h"
#include "common/FileContent.h"
#include "common/TempDir.h"
#include "common/VeskFailure.h"

namespace {

using veskl::Config;

constexpr int SKIP = 77;

// Fills the file system until it refuses more; true when it did.
bool fill(const std::string& path) {
  FILE* filler = std::fopen(path.c_str(), "w");
  if (filler == nullptr) return false;
  const std::string block(4096, 'f');
  bool full = false;
  for (int i = 0; i < 100000 && !full; ++i)
    full = std::fwrite(block.data(), 1, block.size(), filler) != block.size() || std::fflush(filler) != 0;
  std::fclose(filler);
  return full;
}

// Runs in a child with a private mount namespace and a tiny tmpfs as root data directory.
int storeOnFullDisk(const std::string& mountPoint) {
  if (unshare(CLONE_NEWNS) != 0) return SKIP;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return SKIP;
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) return SKIP;
  const std::string connect = mountPoint + "/" + Config::CONNECT;
  std::ofstream(mountPoint + "/" + Config::BASE) << "";
  std::ofstream(connect) << "A=old\n";
  Config::setRootDataDirectory(mountPoint);
  Config config;
  config.load(Config::CONNECT, true, true);
  const std::string before = vesktest::readFile(connect);
  if (!fill(mountPoint + "/filler")) return 1;
  config.setProperty("A", std::string(16384, 'n'));
  const std::optional<veskl::VeskMessage> failure = vesktest::veskFailureOf([&] { config.store(false); });
  if (!failure) return 2;
  if (failure->getIdAsInt() != veskl::VeskMessage::GenInternalError) return 3;
  // The write that failed, not a bare "Unexpected exception".
  if (failure->getText() != "Writing " + connect + " failed: No space left on device") return 7;
  if (vesktest::readFile(connect) != before) return 4;
  if (config.getProperty("A") != std::string(16384, 'n')) return 5;
  std::remove((mountPoint + "/filler").c_str());
  config.store(true);
  return Config(Config::CONNECT).getProperty("A") == std::string(16384, 'n') ? 0 : 6;
}

TEST(FullDiskTest, StoreOnFullDiskThrowsAndKeepsTheOldFile) {
  vesktest::TempDir mountPoint;
  const int status = vesktest::runInChild([&] { return storeOnFullDisk(mountPoint.path()); });
  if (status == SKIP) GTEST_SKIP() << "cannot mount a private tmpfs here (needs CAP_SYS_ADMIN)";
  EXPECT_EQ(0, status) << "1 not filled, 2 no failure, 3 wrong id, 4 old file changed, 5 change lost, 6 retry failed, "
                          "7 the cause not told";
}

}  // namespace
