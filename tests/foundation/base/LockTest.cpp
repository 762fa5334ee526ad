/*
 * Exercises LockWrapper, which obtains its real lock from the current platform extension at the
 * first lock call and keeps it, and Guard, which holds a wrapper for a scope. A FakeExtension
 * counts the locks requested or is told to fail, and a helper thread shows whether the wrapper
 * really excludes others.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "cmn/Guard.h"
#include "cmn/LockWrapper.h"
#include "common/FakeExtension.h"
#include "common/LogCapture.h"

using veskl::Guard;
using veskl::LockWrapper;
using vesktest::FakeExtension;
using vesktest::ScopedExtension;

namespace {

// True when another thread manages to take the wrapper within a short time.
bool otherThreadCanTake(LockWrapper& wrapper) {
  std::atomic<bool> taken{false};
  std::thread other([&] {
    Guard hold(&wrapper);
    taken = true;
  });
  // Polls for about 100 ms at most (50 rounds of 2 ms) and stops as soon as the other thread
  // reports success.
  for (int i = 0; i < 50 && !taken; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const bool result = taken;
  // The caller must hold the wrapper exactly once here: a second hold would survive this unlock
  // and the join would wait forever.
  if (!result) wrapper.unlock();  // let the other thread finish
  other.join();
  // Gives the caller back the hold it had on entry, so that its own later unlock still matches.
  if (!result) wrapper.lock();
  return result;
}

}  // namespace

TEST(Guard, NullWrapperDoesNothing) {
  Guard nothing(nullptr);
  SUCCEED();
}

TEST(LockWrapper, UnlockBeforeFirstLockMakesNoLock) {
  FakeExtension extension;
  ScopedExtension scope(&extension);
  LockWrapper wrapper;
  wrapper.unlock();
  EXPECT_EQ(extension.locksMade, 0);
  { Guard hold(&wrapper); }
  EXPECT_EQ(extension.locksMade, 1);
  { Guard again(&wrapper); }
  EXPECT_EQ(extension.locksMade, 1);
}

TEST(LockWrapper, KeepsTheLockOfTheExtensionCurrentAtFirstUse) {
  FakeExtension first;
  FakeExtension second;
  LockWrapper used;
  LockWrapper fresh;
  {
    ScopedExtension scope(&first);
    Guard hold(&used);
  }
  ScopedExtension scope(&second);
  { Guard hold(&used); }
  { Guard hold(&fresh); }
  // One lock each: the used wrapper did not ask the second extension, although that one was
  // current at its second use.
  EXPECT_EQ(first.locksMade, 1);
  EXPECT_EQ(second.locksMade, 1);
}

TEST(LockWrapper, RecursiveForTheOwnerExclusiveForOthers) {
  LockWrapper wrapper;
  wrapper.lock();
  wrapper.lock();
  wrapper.unlock();
  // Two locks and one unlock leave one hold, which still excludes others and is what the helper
  // needs.
  EXPECT_FALSE(otherThreadCanTake(wrapper));
  wrapper.unlock();
  EXPECT_TRUE(otherThreadCanTake(wrapper));
}

TEST(LockWrapper, RacingFirstUsersMakeExactlyOneLock) {
  FakeExtension extension;
  ScopedExtension scope(&extension);
  for (int round = 0; round < 20; ++round) {
    extension.locksMade = 0;
    LockWrapper wrapper;
    // A plain int on purpose of the check: just the wrapper protects it, so a lost update would
    // leave it below 8 * 100 = 800.
    int counter = 0;
    // Holds the threads back until all are started, so that their first lock calls collide.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < 100; ++i) {
          Guard hold(&wrapper);
          ++counter;
        }
      });
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(extension.locksMade, 1);
    EXPECT_EQ(counter, 800);
  }
}

TEST(LockWrapper, FailingExtensionFallsBackToAnOwnLockWithWarning) {
  for (auto mode : {FakeExtension::LockMode::ReturnNull, FakeExtension::LockMode::Throw}) {
    FakeExtension extension;
    extension.lockMode = mode;
    ScopedExtension scope(&extension);
    vesktest::LogCapture log(2);
    LockWrapper wrapper;
    wrapper.lock();
    EXPECT_FALSE(otherThreadCanTake(wrapper)) << "the wrapper must still exclude";
    wrapper.unlock();
    EXPECT_TRUE(otherThreadCanTake(wrapper));
    const auto warnings = log.textsStartingWith("vesk:[WARNING]");
    EXPECT_EQ(warnings.size(), 1u);
    // The failed request counts as one; the later lock calls did not ask the extension again.
    EXPECT_EQ(extension.locksMade, 1) << "the fallback lock is kept";
  }
}
