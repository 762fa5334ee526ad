// Files and directories on a real temporary directory; permission cases in an unprivileged child.
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <ctime>
#include <string>

#include "cmn/VeskUtil.h"
#include "common/ChildProcess.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "common/VeskFailure.h"
#include "gtest/gtest.h"

namespace {

bool isDirectory(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

TEST(CreateDirectory, MakesEveryMissingParent) {
  vesktest::TempDir dir;
  EXPECT_TRUE(veskl::createDirectory(dir.file("a//b/c/")));
  EXPECT_TRUE(isDirectory(dir.file("a/b/c")));
  EXPECT_TRUE(veskl::createDirectory(dir.file("a/b/c")));  // already there
  EXPECT_TRUE(veskl::createDirectory(dir.file("a/b/d")));
  EXPECT_TRUE(isDirectory(dir.file("a/b/d")));
}

TEST(CreateDirectory, RelativePathFromTheWorkingDirectory) {
  vesktest::TempDir dir;
  const int status = vesktest::runInChild([&] {
    if (chdir(dir.path().c_str()) != 0) return 2;
    const std::string path = "rel/sub/";
    if (!veskl::createDirectory(path)) return 3;
    return path == "rel/sub/" && isDirectory(dir.file("rel")) && isDirectory(dir.file("rel/sub")) ? 0 : 4;
  });
  EXPECT_EQ(0, status);
}

TEST(CreateDirectory, ImpossiblePathsGiveFalse) {
  vesktest::TempDir dir;
  dir.write("file", "x");
  EXPECT_FALSE(veskl::createDirectory(""));
  EXPECT_FALSE(veskl::createDirectory(dir.file("file")));
  EXPECT_FALSE(veskl::createDirectory(dir.file("file/sub")));
  EXPECT_FALSE(veskl::createDirectory("/proc/vesk-no-such/dir"));
  EXPECT_FALSE(isDirectory(dir.file("file/sub")));
}

TEST(CreateDirectory, UnwritableParentGivesFalse) {
  vesktest::TempDir dir;
  ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
  const int status = vesktest::runUnprivileged([&] { return veskl::createDirectory(dir.file("x/y")) ? 1 : 0; });
  EXPECT_EQ(0, status);
  EXPECT_FALSE(isDirectory(dir.file("x")));
}

TEST(FileStatus, SizeAndTimes) {
  vesktest::TempDir dir;
  dir.write("f", "12345");
  EXPECT_EQ(5, veskl::getFileSize(dir.file("f")));
  EXPECT_EQ(-1, veskl::getFileSize(dir.file("missing")));
  EXPECT_EQ(-1, veskl::getFileLastModifiedTime(dir.file("missing")));

  struct stat before {};
  ASSERT_EQ(0, stat(dir.file("f").c_str(), &before));
  EXPECT_EQ(0, veskl::setFileLastModifiedTime(dir.file("f"), 1330837567));
  EXPECT_EQ(1330837567, veskl::getFileLastModifiedTime(dir.file("f")));
  struct stat after {};
  ASSERT_EQ(0, stat(dir.file("f").c_str(), &after));
  EXPECT_EQ(before.st_atime, after.st_atime);

  EXPECT_EQ(-1, veskl::setFileLastModifiedTime(dir.file("missing"), 1330837567));
  const long now = std::time(nullptr);
  EXPECT_EQ(0, veskl::setFileLastModifiedTime(dir.file("f"), 0));
  EXPECT_GE(veskl::getFileLastModifiedTime(dir.file("f")), now);
}

TEST(FileStatus, TouchingAMissingFileThrows) {
  vesktest::LogCapture log(1);
  vesktest::TempDir dir;
  EXPECT_VESK_FAILURE(veskl::setFileLastModifiedTime(dir.file("missing"), 0),
                      veskl::VeskMessage::ConnServiceProviderConfigTemporaryError, "");
  EXPECT_EQ(1u, log.textsStartingWith("vesk:[SEVERE]").size());
}

TEST(FileStatus, ExistenceAndAccess) {
  vesktest::TempDir dir;
  dir.write("f", "x");
  EXPECT_TRUE(veskl::isDirectoryExist(dir.path()));
  EXPECT_TRUE(veskl::isDirectoryExist(dir.file("f")));  // any kind of file counts
  EXPECT_FALSE(veskl::isDirectoryExist(dir.file("missing")));
  EXPECT_TRUE(veskl::isFileExist(dir.file("f")));
  EXPECT_FALSE(veskl::isFileExist(dir.file("missing")));
  EXPECT_TRUE(veskl::isDirectoryRW(dir.path()));
  EXPECT_FALSE(veskl::isDirectoryRW(dir.file("missing")));
}

TEST(FileStatus, PermissionsSeenByAnUnprivilegedUser) {
  vesktest::TempDir dir;
  dir.write("secret", "x");
  dir.write("readonly", "x");
  ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
  ASSERT_EQ(0, chmod(dir.file("secret").c_str(), 0600));
  ASSERT_EQ(0, chmod(dir.file("readonly").c_str(), 0644));
  const int status = vesktest::runUnprivileged([&] {
    if (veskl::isFileExist(dir.file("secret"))) return 1;  // exists, but cannot be opened
    if (!veskl::isDirectoryExist(dir.file("secret"))) return 2;
    if (!veskl::isFileExist(dir.file("readonly"))) return 3;
    if (veskl::isDirectoryRW(dir.file("readonly"))) return 4;
    if (veskl::isDirectoryRW(dir.path())) return 5;
    return 0;
  });
  EXPECT_EQ(0, status);
}

TEST(LogCleanUp, NameRule) {
  struct Case {
    const char *name, *prefix;
    bool removable;
  } cases[] = {
      {"app.0.0.log", "app", false}, {"app.1.0.log", "app", true}, {"xapp.log.old", "app", true},
      {"other.log", "app", false},   {"app.txt", "app", false},    {"", "app", false},
      {"x.log", "", true},           {".0.0.log", "", false},      {"", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.removable, veskl::isRemoveableLogFile(c.name, c.prefix)) << c.name;
}

TEST(LogCleanUp, IsOutdatedAfterThirtyDays) {
  const long now = std::time(nullptr);
  EXPECT_TRUE(veskl::isOutdated(now - 2592000 - 5));
  EXPECT_FALSE(veskl::isOutdated(now - 2592000 + 5));
  EXPECT_FALSE(veskl::isOutdated(now));
}

class LogDirectory : public ::testing::Test {
 protected:
  static constexpr long OLD = 31L * 86400;

  void file(const std::string& name, long age) {
    dir.write(name, "log");
    age_(name, age);
  }
  void age_(const std::string& name, long age) {
    const timeval times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
    ASSERT_EQ(0, lutimes(dir.file(name).c_str(), times)) << name;
  }
  bool present(const std::string& name) const {
    struct stat status {};
    return lstat(dir.file(name).c_str(), &status) == 0;
  }

  vesktest::TempDir dir;
  vesktest::TempDir outside;
};

TEST_F(LogDirectory, RemovesOnlyOldMatchingFiles) {
  file("app.0.0.log", OLD);
  file("app.1.0.log", OLD);
  file("xapp.log.old", OLD);
  file("app.2.0.log", 86400);
  file("other.log", OLD);
  veskl::removeOldLogFiles(dir.path(), "app");
  EXPECT_TRUE(present("app.0.0.log"));
  EXPECT_FALSE(present("app.1.0.log"));
  EXPECT_FALSE(present("xapp.log.old"));
  EXPECT_TRUE(present("app.2.0.log"));
  EXPECT_TRUE(present("other.log"));
}

TEST_F(LogDirectory, SymbolicLinksAreJudgedAndRemovedThemselves) {
  outside.write("target.log", "keep");
  const timeval old[2] = {{std::time(nullptr) - OLD, 0}, {std::time(nullptr) - OLD, 0}};
  ASSERT_EQ(0, utimes(outside.file("target.log").c_str(), old));
  // A new link to an old file stays; an old link to it goes, and the file it names stays.
  ASSERT_EQ(0, symlink(outside.file("target.log").c_str(), dir.file("app.new.log").c_str()));
  ASSERT_EQ(0, symlink(outside.file("target.log").c_str(), dir.file("app.old.log").c_str()));
  age_("app.old.log", OLD);
  veskl::removeOldLogFiles(dir.path(), "app");
  EXPECT_TRUE(present("app.new.log"));
  EXPECT_FALSE(present("app.old.log"));
  EXPECT_EQ("keep", outside.read("target.log"));
}

TEST_F(LogDirectory, MissingDirectoryFailsWithoutTraceLine) {
  vesktest::LogCapture log(4);
  EXPECT_VESK_FAILURE(veskl::removeOldLogFiles(dir.file("missing"), "app"), veskl::VeskMessage::GenOperationFailed, "");
  EXPECT_TRUE(log.texts().empty());
}

TEST(Machine, OperatingSystemAndNames) {
  EXPECT_EQ("Linux", veskl::getOperatingSystemType());
  EXPECT_FALSE(veskl::getOperatingSystemVersion().empty());
  char name[256] = {};
  ASSERT_EQ(0, gethostname(name, sizeof(name) - 1));
  EXPECT_EQ(name, veskl::getSystemName());
  EXPECT_EQ("/tmp", veskl::getTempPath());
  EXPECT_TRUE(pthread_equal(pthread_self(), veskl::getThreadId()));
}

TEST(Machine, SleepWaitsWholeSecondsAndNothingForNegativeCounts) {
  // A negative count must not turn into an unsigned wait of decades: the alarm ends a child that hangs.
  const int status = vesktest::runInChild([] {
    alarm(5);
    veskl::vesksleep(-1);
    veskl::vesksleep(0);
    return 0;
  });
  EXPECT_EQ(0, status);
  const auto start = std::chrono::steady_clock::now();
  veskl::vesksleep(1);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
