/*
 * Checks how FileLock behaves towards nested calls, other threads and other processes, with
 * LockPeer acting as the other process. Both sides meet at the file named after the data file plus
 * ".lck", so a peer has to be built on lockFile() while the lock is requested through path(). In
 * lock(), the first argument asks for exclusive access and the second for waiting, and unlock()
 * has to name the kind of hold it gives back. The registry hands out the same object for the same
 * path text, so repeated fileLock() calls in a test act on shared state.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "LockPeer.h"
#include "cmn/FileLock.h"
#include "common/ChildProcess.h"
#include "common/TempDir.h"

namespace {

using veskl::FileLock;

class FileLockTest : public ::testing::Test {
 protected:
  std::string path() const { return dir.file("data.properties"); }
  std::string lockFile() const { return path() + ".lck"; }
  FileLock* fileLock() const { return FileLock::getFileLock(path()); }

  vesktest::TempDir dir;
};

// Runs fn on another thread and returns its result.
template <typename Fn>
auto onOtherThread(Fn fn) {
  // The async policy forces a new thread; a deferred task would run inside get() on the calling
  // thread and the locks would look nested instead of foreign.
  return std::async(std::launch::async, fn).get();
}

TEST_F(FileLockTest, FirstSharedLockCreatesLockFileThatOutlivesTheLock) {
  // With no mask the mode of the new file shows unfiltered as 0666. The mask belongs to the whole
  // process, so it is put back before anything is checked.
  const mode_t previous = umask(0);
  EXPECT_TRUE(fileLock()->lock(false, false));
  umask(previous);
  struct stat info {};
  ASSERT_EQ(0, stat(lockFile().c_str(), &info));
  EXPECT_EQ(0666u, info.st_mode & 0777);
  EXPECT_TRUE(fileLock()->unlock(false));
  EXPECT_FALSE(fileLock()->isLocked());
  EXPECT_EQ(0, access(lockFile().c_str(), F_OK));
}

TEST_F(FileLockTest, RegistryGivesOneObjectPerPathText) {
  EXPECT_EQ(fileLock(), FileLock::getFileLock(path()));
  // This names the same file, but the registry compares the text of the path, so another object
  // comes back.
  EXPECT_NE(fileLock(), FileLock::getFileLock(dir.path() + "/./data.properties"));
}

TEST_F(FileLockTest, MissingDirectoryFailsAndChangesNothing) {
  FileLock* lock = FileLock::getFileLock(dir.file("no/such/file"));
  EXPECT_FALSE(lock->lock(true, true));
  EXPECT_FALSE(lock->isLocked());
  EXPECT_TRUE(lock->unlock(true));
}

TEST_F(FileLockTest, LockFileThatCannotBeCreatedFailsForAnUnprivilegedProcess) {
  // Mode 0755 lets other users reach the directory but not create files in it. The attempt runs in
  // an unprivileged child because root would pass the permission check.
  ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
  const int status = vesktest::runUnprivileged([&] {
    FileLock* lock = FileLock::getFileLock(path());
    return !lock->lock(false, true) && !lock->isLocked() ? 0 : 1;
  });
  EXPECT_EQ(0, status);
  EXPECT_NE(0, access(lockFile().c_str(), F_OK));
}

TEST_F(FileLockTest, NestedHoldsOfOneThreadCostOneRecordLock) {
  vesktest::LockPeer peer(lockFile());
  FileLock* lock = fileLock();
  ASSERT_TRUE(lock->lock(true, true));
  ASSERT_TRUE(lock->lock(true, true));
  // Two exclusive holds are counted, so the first unlock leaves one and the peer stays locked out
  // until the second.
  EXPECT_TRUE(lock->unlock(true));
  EXPECT_TRUE(lock->isLocked());
  EXPECT_FALSE(peer.couldShare());
  EXPECT_TRUE(lock->unlock(true));
  EXPECT_FALSE(lock->isLocked());
  EXPECT_FALSE(lock->isExclusiveLock());
  EXPECT_TRUE(peer.couldExclude());
}

TEST_F(FileLockTest, SharedUnderExclusiveKeepsTheExclusiveRecordLock) {
  vesktest::LockPeer peer(lockFile());
  FileLock* lock = fileLock();
  ASSERT_TRUE(lock->lock(true, false));
  ASSERT_TRUE(lock->lock(false, false));
  // Giving back the inner shared hold must not weaken the record lock, since the outer exclusive
  // hold still counts on it.
  EXPECT_TRUE(lock->unlock(false));
  EXPECT_TRUE(lock->isExclusiveLock());
  EXPECT_FALSE(peer.couldShare());
  EXPECT_TRUE(lock->unlock(true));
  EXPECT_FALSE(lock->isLocked());
}

TEST_F(FileLockTest, OtherThreadJoinsSharedButIsRefusedExclusiveAtOnce) {
  FileLock* lock = fileLock();
  ASSERT_TRUE(lock->lock(false, false));
  EXPECT_TRUE(onOtherThread([&] { return lock->lock(false, false); }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(onOtherThread([&] { return lock->lock(true, true); }));
  // The request allowed waiting, yet a conflict between threads of one process is refused without
  // it. The two seconds only leave room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(lock->unlock(false));
  EXPECT_TRUE(lock->isLocked());
  // Holds are counted per object for shared locks, so a thread that took neither of the two may
  // give back the last one.
  EXPECT_TRUE(onOtherThread([&] { return lock->unlock(false); }));
  EXPECT_FALSE(lock->isLocked());
}

TEST_F(FileLockTest, OtherThreadIsRefusedEvenSharedWhileExclusiveIsHeld) {
  FileLock* lock = fileLock();
  ASSERT_TRUE(lock->lock(true, false));
  EXPECT_FALSE(onOtherThread([&] { return lock->lock(false, true); }));
  EXPECT_TRUE(lock->unlock(true));
  EXPECT_TRUE(onOtherThread([&] { return lock->lock(true, true) && lock->unlock(true); }));
}

TEST_F(FileLockTest, OtherProcessExclusiveRefusesAtOnceAndWaitEndsOnRelease) {
  vesktest::LockPeer peer(lockFile());
  ASSERT_TRUE(peer.exclusive());
  FileLock* lock = fileLock();
  EXPECT_FALSE(lock->lock(false, false));
  EXPECT_FALSE(lock->isLocked());

  auto waiting = std::async(std::launch::async, [&] { return lock->lock(false, true); });
  // A timeout here shows that the request is still blocked by the peer; it may finish only after
  // the release below.
  EXPECT_EQ(std::future_status::timeout, waiting.wait_for(std::chrono::milliseconds(300)));
  ASSERT_TRUE(peer.release());
  ASSERT_EQ(std::future_status::ready, waiting.wait_for(std::chrono::seconds(10)));
  EXPECT_TRUE(waiting.get());
  EXPECT_FALSE(peer.couldExclude());
  EXPECT_TRUE(lock->unlock(false));
}

TEST_F(FileLockTest, UpgradeRefusedWhileOtherProcessSharesKeepsSharedHold) {
  vesktest::LockPeer peer(lockFile());
  FileLock* lock = fileLock();
  ASSERT_TRUE(lock->lock(false, false));
  ASSERT_TRUE(peer.shared());
  // The refused upgrade must leave the shared hold as it was, which the peer sees as a refusal of
  // exclusive access.
  EXPECT_FALSE(lock->lock(true, false));
  EXPECT_TRUE(lock->isLocked());
  EXPECT_FALSE(lock->isExclusiveLock());
  EXPECT_FALSE(peer.couldExclude());
  ASSERT_TRUE(peer.release());
  EXPECT_TRUE(lock->lock(true, false));
  EXPECT_FALSE(peer.couldShare());
  EXPECT_TRUE(lock->unlock(true));
  // The upgrade added a second hold, so the exclusive and the shared one are both given back.
  EXPECT_TRUE(lock->unlock(false));
}

TEST_F(FileLockTest, DowngradeAfterUpgradeLetsOtherProcessShareOnly) {
  vesktest::LockPeer peer(lockFile());
  FileLock* lock = fileLock();
  ASSERT_TRUE(lock->lock(false, false));
  ASSERT_TRUE(lock->lock(true, false));
  EXPECT_FALSE(peer.couldShare());
  // Returning the exclusive hold leaves the earlier shared one, so the record lock drops to shared
  // instead of vanishing.
  EXPECT_TRUE(lock->unlock(true));
  EXPECT_TRUE(lock->isLocked());
  EXPECT_FALSE(lock->isExclusiveLock());
  EXPECT_TRUE(peer.couldShare());
  EXPECT_FALSE(peer.couldExclude());
  EXPECT_TRUE(lock->unlock(false));
  EXPECT_TRUE(peer.couldExclude());
}

TEST_F(FileLockTest, UpgradeWaitsForOtherProcess) {
  vesktest::LockPeer peer(lockFile());
  FileLock* lock = fileLock();
  ASSERT_TRUE(lock->lock(false, false));
  ASSERT_TRUE(peer.shared());
  const auto start = std::chrono::steady_clock::now();
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    peer.release();
  });
  EXPECT_TRUE(lock->lock(true, true));
  releaser.join();
  // The clock starts before the releaser sleeps 300 ms, so a lock that truly waited takes at least
  // about that long; 250 leaves a margin.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  EXPECT_TRUE(lock->isExclusiveLock());
  EXPECT_TRUE(lock->unlock(true));
  EXPECT_TRUE(lock->unlock(false));
  EXPECT_FALSE(lock->isLocked());
}

TEST_F(FileLockTest, FailedReleaseForgetsTheHoldsWithTheDescriptor) {
  FileLock* lock = fileLock();
  ASSERT_TRUE(lock->lock(true, false));
  ASSERT_TRUE(lock->lock(false, false));
  // Closing the descriptor behind the object's back makes its next record lock operation fail.
  vesktest::closeDescriptorsOf(lockFile());
  // This succeeds because the exclusive hold remains and the record lock need not change. The next
  // unlock gives back the last hold, has to touch the descriptor and fails.
  EXPECT_TRUE(lock->unlock(false));
  EXPECT_FALSE(lock->unlock(true));
  EXPECT_FALSE(lock->isLocked());
  EXPECT_FALSE(lock->isExclusiveLock());
  EXPECT_TRUE(lock->unlock(true));
  vesktest::LockPeer peer(lockFile());
  // After the failure the object starts afresh with a working descriptor, which the peer confirms.
  EXPECT_TRUE(lock->lock(true, false));
  EXPECT_FALSE(peer.couldShare());
  EXPECT_TRUE(lock->unlock(true));
}

TEST_F(FileLockTest, FailedDowngradeIsReportedAndTheLockStaysExclusive) {
  FileLock* lock = fileLock();
  ASSERT_TRUE(lock->lock(true, false));
  ASSERT_TRUE(lock->lock(false, false));
  vesktest::closeDescriptorsOf(lockFile());
  // Here the exclusive hold goes first, so the record lock would have to become shared, and that
  // fails on the closed descriptor. The shared hold stays counted and the lock still reports
  // exclusive until the last unlock clears it.
  EXPECT_FALSE(lock->unlock(true)) << "the shared lock the holder counts on was not taken";
  EXPECT_TRUE(lock->isLocked());
  EXPECT_TRUE(lock->isExclusiveLock());
  EXPECT_FALSE(lock->unlock(false));
  EXPECT_FALSE(lock->isLocked());
  vesktest::LockPeer peer(lockFile());
  EXPECT_TRUE(lock->lock(true, false));
  EXPECT_FALSE(peer.couldShare());
  EXPECT_TRUE(lock->unlock(true));
}

TEST_F(FileLockTest, UnlockOfUnlockedObjectSucceeds) { EXPECT_TRUE(fileLock()->unlock(false)); }

TEST_F(FileLockTest, ConcurrentRegistryRequestsGetOneObject) {
  std::vector<std::future<FileLock*>> asks;
  // No earlier call used this path, so the eight tasks compete to create its entry.
  for (int i = 0; i < 8; ++i)
    asks.push_back(std::async(std::launch::async, [&] { return FileLock::getFileLock(dir.file("racing")); }));
  FileLock* first = asks.front().get();
  for (std::size_t i = 1; i < asks.size(); ++i) EXPECT_EQ(first, asks[i].get());
}

}  // namespace
