// The scoped hold of a file lock as another process sees it.
#include <gtest/gtest.h>

#include <utility>

#include "cmn/FileLock.h"
#include "cmn/internal/FileLockHold.h"
#include "common/TempDir.h"
#include "foundation/config/LockPeer.h"

namespace {

using veskl::FileLock;
using veskl::FileLockHold;

class FileLockHoldTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so dir has to stay before path and path before
  // peer.
  FileLockHoldTest() : path(dir.file("data")), peer(path + ".lck") {}
  FileLock* lock() const { return FileLock::getFileLock(path); }

  vesktest::TempDir dir;
  std::string path;
  vesktest::LockPeer peer;
};

TEST_F(FileLockHoldTest, HeldForTheScopeAndHandedOverByMoving) {
  {
    FileLockHold outer;
    {
      FileLockHold inner(lock(), true, false);
      ASSERT_TRUE(inner);
      EXPECT_TRUE(inner.isExclusive());
      EXPECT_FALSE(peer.couldShare());
      // The hold moves to outer, so the end of the inner scope releases nothing and the peer is
      // still refused afterwards.
      outer = std::move(inner);
      EXPECT_FALSE(inner);
    }
    EXPECT_FALSE(peer.couldShare());
    EXPECT_TRUE(outer.release());
    EXPECT_FALSE(outer);
    EXPECT_TRUE(peer.couldExclude());
    // A second release on a hold that is already empty still reports success.
    EXPECT_TRUE(outer.release());
  }
  {
    const FileLockHold shared(lock(), false, false);
    EXPECT_TRUE(peer.couldShare());
    // A shared hold keeps out an exclusive lock of the peer only, while the exclusive hold above
    // kept out both kinds.
    EXPECT_FALSE(peer.couldExclude());
  }
  EXPECT_TRUE(peer.couldExclude());
}

TEST_F(FileLockHoldTest, RefusedHoldHoldsNothing) {
  ASSERT_TRUE(peer.exclusive());
  {
    const FileLockHold refused(lock(), false, false);
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.isExclusive());
    EXPECT_FALSE(lock()->isLocked());
  }
  ASSERT_TRUE(peer.release());
  // A null lock gives an empty hold.
  const FileLockHold none(nullptr, true, false);
  EXPECT_FALSE(none);
}

}  // namespace
