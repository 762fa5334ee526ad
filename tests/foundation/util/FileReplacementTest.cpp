// Durable replacement of a file: the old content stays until the commit, a failure or an
// unfinished replacement leaves no temporary file, the backup is a link to the old content.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "cmn/internal/FileReplacement.h"
#include "common/ChildProcess.h"
#include "common/TempDir.h"
#include "gtest/gtest.h"

namespace {

using veskl::FileReplacement;

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Everything in the directory: a temporary file left behind shows here.
int entriesIn(const vesktest::TempDir& dir) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) count += entry.exists() ? 1 : 0;
  return count;
}

TEST(FileReplacement, PiecesReachTheTargetOnlyAtTheCommit) {
  vesktest::TempDir dir;
  dir.write("target", "old");
  FileReplacement replacement(dir.file("target"));
  ASSERT_EQ(replacement.open(false), 0);
  EXPECT_EQ(replacement.write("new "), 0);
  EXPECT_EQ(replacement.write("content"), 0);
  EXPECT_EQ(replacement.finish(), 0);
  EXPECT_EQ(dir.read("target"), "old");
  EXPECT_TRUE(exists(replacement.temporaryName()));
  EXPECT_EQ(replacement.temporaryName().rfind(dir.file("target.tmp"), 0), 0u);
  EXPECT_EQ(replacement.commit(), 0);
  EXPECT_EQ(dir.read("target"), "new content");
  EXPECT_FALSE(exists(replacement.temporaryName()));
}

TEST(FileReplacement, WholeTextKeepsTheModeOfTheOldFile) {
  vesktest::TempDir dir;
  dir.write("target", "old");
  ASSERT_EQ(chmod(dir.file("target").c_str(), 0640), 0);
  EXPECT_EQ(veskl::replaceFile(dir.file("target"), std::string("a\0b", 3), true), 0);
  EXPECT_EQ(dir.read("target"), std::string("a\0b", 3));
  struct stat info {};
  ASSERT_EQ(stat(dir.file("target").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(entriesIn(dir), 1);
}

TEST(FileReplacement, UnfinishedOrFailedReplacementsLeaveTheTargetAndNoTemporary) {
  vesktest::TempDir dir;
  dir.write("target", "old");
  {
    FileReplacement abandoned(dir.file("target"), dir.file("fixed.tmp"));
    ASSERT_EQ(abandoned.open(false), 0);
    abandoned.write("never");
    EXPECT_TRUE(exists(dir.file("fixed.tmp")));
  }
  EXPECT_EQ(dir.read("target"), "old");
  EXPECT_FALSE(exists(dir.file("fixed.tmp")));

  ASSERT_EQ(mkdir(dir.file("busy").c_str(), 0777), 0);
  dir.write("busy/keep", "kept");
  EXPECT_EQ(veskl::replaceFile(dir.file("busy"), "text", false), EISDIR);
  EXPECT_EQ(dir.read("busy/keep"), "kept");
  std::filesystem::remove_all(dir.file("busy"));

  FileReplacement unopened(dir.file("target"));
  EXPECT_NE(unopened.write("x"), 0);
  EXPECT_NE(unopened.commit(), 0);
  EXPECT_EQ(dir.read("target"), "old");
  EXPECT_EQ(entriesIn(dir), 1);
}

TEST(FileReplacement, BackupIsALinkToThePreviousContent) {
  vesktest::TempDir dir;
  FileReplacement first(dir.file("target"));
  EXPECT_FALSE(first.keepBackup(dir.file("target.bak")));
  dir.write("target", "previous");
  FileReplacement replacement(dir.file("target"));
  ASSERT_EQ(replacement.open(false), 0);
  replacement.write("next");
  ASSERT_EQ(replacement.finish(), 0);
  ASSERT_TRUE(replacement.keepBackup(dir.file("target.bak")));
  struct stat target {
  }, backup{};
  ASSERT_EQ(stat(dir.file("target").c_str(), &target), 0);
  ASSERT_EQ(stat(dir.file("target.bak").c_str(), &backup), 0);
  EXPECT_EQ(target.st_ino, backup.st_ino);
  ASSERT_EQ(replacement.commit(), 0);
  EXPECT_EQ(dir.read("target"), "next");
  EXPECT_EQ(dir.read("target.bak"), "previous");
}

TEST(FileReplacement, UnwritableDirectoryFailsAtOpen) {
  vesktest::TempDir dir;
  dir.write("target", "old");
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  const int status = vesktest::runUnprivileged([&] {
    FileReplacement replacement(dir.file("target"));
    return replacement.open(true) == EACCES && replacement.commit() != 0 ? 0 : 1;
  });
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(dir.read("target"), "old");
}

// The rename is flushed through the directory: a directory that cannot be opened to flush it
// (here one an unprivileged writer may write to but not read) is reported.
TEST(FileReplacement, TheDirectoryIsFlushedAfterTheRename) {
  vesktest::TempDir dir;
  dir.write("target", "old");
  ASSERT_EQ(chmod(dir.path().c_str(), 0333), 0);
  const int status = vesktest::runUnprivileged([&] { return veskl::replaceFile(dir.file("target"), "new", false); });
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(status, EACCES);
  EXPECT_EQ(dir.read("target"), "new") << "the rename itself went through";
  EXPECT_EQ(entriesIn(dir), 1);
}

TEST(FileReplacement, FreshNamesAreOwnAndWithinTheNameLimit) {
  vesktest::TempDir dir;
  for (const std::size_t length : {std::size_t{10}, std::size_t{NAME_MAX}}) {
    const std::string target = dir.file(std::string(length, 'n'));
    FileReplacement first(target);
    FileReplacement second(target);
    ASSERT_EQ(first.open(false), 0) << length;
    ASSERT_EQ(second.open(false), 0) << length;
    EXPECT_NE(first.temporaryName(), second.temporaryName());
    for (const FileReplacement* replacement : {&first, &second})
      EXPECT_LE(std::filesystem::path(replacement->temporaryName()).filename().string().size(), std::size_t{NAME_MAX});
    first.write("first");
    second.write("second");
    ASSERT_EQ(first.finish(), 0);
    ASSERT_EQ(second.finish(), 0);
    ASSERT_EQ(first.commit(), 0);
    ASSERT_EQ(second.commit(), 0);
    EXPECT_EQ(dir.read(std::string(length, 'n')), "second") << length;
  }
  EXPECT_EQ(entriesIn(dir), 2);
}

// A writer killed before its commit leaves its temporary file; the next replacement of the same
// target removes it, and leaves the temporary file of a writer that is still at work.
TEST(FileReplacement, TheNextReplacementRemovesWhatADeadWriterLeft) {
  vesktest::TempDir dir;
  dir.write("target", "old");
  const auto writeAndStop = [&](int signal) {
    return vesktest::startChild([&dir, signal] {
      FileReplacement replacement(dir.file("target"));
      if (replacement.open(false) != 0) return 1;
      replacement.write("unfinished");
      replacement.finish();
      kill(getpid(), signal);
      return 0;
    });
  };
  const pid_t live = writeAndStop(SIGSTOP);
  struct EndLive {
    pid_t pid;
    ~EndLive() {
      kill(pid, SIGKILL);
      vesktest::waitForChild(pid);
    }
  } endLive{live};
  int status = 0;
  ASSERT_EQ(waitpid(live, &status, WUNTRACED), live);
  ASSERT_TRUE(WIFSTOPPED(status));
  const pid_t dead = writeAndStop(SIGKILL);
  ASSERT_EQ(vesktest::waitForChild(dead), 128 + SIGKILL);
  ASSERT_EQ(entriesIn(dir), 3) << "each writer left its temporary file";

  EXPECT_EQ(veskl::replaceFile(dir.file("target"), "new", false), 0);
  EXPECT_EQ(dir.read("target"), "new");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    left.push_back(entry.path().filename().string());
  ASSERT_EQ(left.size(), 2u) << "the dead writer's file is gone, the live one's stays";
  const std::string liveName = left[0] == "target" ? left[1] : left[0];
  EXPECT_EQ(liveName.rfind("target.tmp" + std::to_string(live) + ".", 0), 0u) << liveName;
}

// One call for several prefixes of a directory: each dead writer's file goes, handed first to
// the action of its own prefix only.
TEST(FileReplacement, DeadWritersOfSeveralPrefixesGoInOneCall) {
  vesktest::TempDir dir;
  const auto leaveDead = [&dir](const std::string& prefix, const std::string& content) {
    const pid_t child = vesktest::startChild([&dir, prefix, content] {
      FileReplacement replacement(dir.file("target"), FileReplacement::FreshName{dir.file(prefix)});
      if (replacement.open(false) != 0) return 1;
      replacement.write(content);
      replacement.finish();
      kill(getpid(), SIGKILL);
      return 0;
    });
    ASSERT_EQ(vesktest::waitForChild(child), 128 + SIGKILL);
  };
  leaveDead("rec.", "record one");
  leaveDead("rec.", "record two");
  leaveDead("tmp.", "body");
  leaveDead("tmp2.", "unpacked");
  ASSERT_EQ(entriesIn(dir), 4);
  std::vector<std::string> records;
  const auto readRecord = [&records](int fd) {
    char text[32] = {};
    records.push_back(pread(fd, text, sizeof text - 1, 0) > 0 ? text : "");
  };
  veskl::removeAbandonedFiles(std::vector<veskl::AbandonedPrefix>{
      {dir.file("rec."), readRecord}, {dir.file("tmp."), {}}, {dir.file("tmp2."), {}}});
  EXPECT_EQ(entriesIn(dir), 0);
  std::sort(records.begin(), records.end());
  EXPECT_EQ(records, (std::vector<std::string>{"record one", "record two"}));
}

}  // namespace
