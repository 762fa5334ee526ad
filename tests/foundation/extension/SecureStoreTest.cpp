/*
 * Checks the extension's in-memory store of secrets, then its contact information and locks. The
 * stored entries are shared by all instances in the process and outlive the object that stored
 * them. Each test therefore works with ids of its own; an id used in two tests could return a
 * value where "" is expected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cmn/DefaultPlatformExtension.h"
#include "cmn/VeskException.h"
#include "common/LogCapture.h"
#include "common/VeskFailure.h"

namespace {

using veskl::DefaultPlatformExtension;

// An unknown id gives "" and no failure, and asking for it doesn't prevent storing under it later.
// Storing again replaces the value. Ids are compared exactly, so "Item" and "item " are different
// from "item".
TEST(SecureStore, StoresRetrievesAndRefusesEmptyIds) {
  DefaultPlatformExtension store;
  EXPECT_EQ(store.retrieveSecurely("never"), "");
  store.storeSecurely("secret-a", "item");
  EXPECT_EQ(store.retrieveSecurely("item"), "secret-a");
  store.storeSecurely("secret-b", "item");
  EXPECT_EQ(store.retrieveSecurely("item"), "secret-b");
  EXPECT_EQ(store.retrieveSecurely("Item"), "");
  EXPECT_EQ(store.retrieveSecurely("item "), "");
  store.storeSecurely("later", "never");
  EXPECT_EQ(store.retrieveSecurely("never"), "later");

  vesktest::LogCapture log(1);
  struct Case {
    std::string data;
    std::string id;
    std::string failure;
  };
  // With both texts empty the complaint is about the id, so the id is checked before the data.
  const Case cases[] = {{"", "", "id (\"\")"}, {"x", "", "id (\"\")"}, {"", "item", "data (\"\")"}};
  for (const Case& c : cases)
    EXPECT_VESK_FAILURE(store.storeSecurely(c.data, c.id), veskl::VeskMessage::GenParameterError, c.failure);
  EXPECT_VESK_FAILURE(store.retrieveSecurely(""), veskl::VeskMessage::GenParameterError, "id (\"\")");
  EXPECT_EQ(store.retrieveSecurely("item"), "secret-b");
  // Three refused stores and one refused retrieval, with one severe line each.
  EXPECT_EQ(log.textsStartingWith("vesk:[SEVERE]").size(), 4u);
}

// One store and two retrievals give three pairs of entry and exit lines. Comparing the full list
// shows that no other line was logged; the loop then looks for parts of the value and of the id
// inside those lines.
TEST(SecureStore, SharedByAllInstancesAndNeverTraced) {
  vesktest::LogCapture log(4);
  DefaultPlatformExtension first;
  DefaultPlatformExtension second;
  first.storeSecurely("hunter2-password", "PROXY_HANDLE_7");
  EXPECT_EQ(second.retrieveSecurely("PROXY_HANDLE_7"), "hunter2-password");
  EXPECT_EQ(veskl::PlatformExtensionIfc::getPlatformExtension()->retrieveSecurely("PROXY_HANDLE_7"),
            "hunter2-password");
  const std::vector<std::string> texts = log.texts();
  EXPECT_EQ(texts, (std::vector<std::string>{"vesk:[ENTRY]", "vesk:[EXIT]", "vesk:[ENTRY]", "vesk:[EXIT]",
                                             "vesk:[ENTRY]", "vesk:[EXIT]"}));
  for (const std::string& text : texts) {
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_EQ(text.find("PROXY_HANDLE"), std::string::npos);
  }
}

TEST(SecureStoreThreads, SixteenThreadsDistinctAndSharedIds) {
  DefaultPlatformExtension store;
  constexpr int THREADS = 16;
  constexpr int ROUNDS = 300;
  std::vector<std::thread> threads;
  // One counter per thread, so the threads need no lock for counting. The counters are read after
  // the joins.
  std::vector<int> mismatches(THREADS, 0);
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&, t] {
      const std::string own = "own-" + std::to_string(t);
      for (int i = 0; i < ROUNDS; ++i) {
        const std::string value = std::to_string(t) + ":" + std::to_string(i);
        store.storeSecurely(value, own);
        store.storeSecurely(value, "shared");
        // No other thread writes this id, so the value just stored must come back. The shared id
        // may hold another thread's text by now, so there only the ':' of a complete value is
        // checked.
        if (store.retrieveSecurely(own) != value) ++mismatches[t];
        const std::string shared = store.retrieveSecurely("shared");
        if (shared.find(':') == std::string::npos) ++mismatches[t];
        if (store.retrieveSecurely("unknown-" + std::to_string(t)) != "") ++mismatches[t];
      }
    });
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < THREADS; ++t) {
    EXPECT_EQ(mismatches[t], 0) << t;
    // Thread 3, for example, must leave "3:299" under "own-3".
    EXPECT_EQ(store.retrieveSecurely("own-" + std::to_string(t)), std::to_string(t) + ":" + std::to_string(ROUNDS - 1));
  }
  // The last write wins: whichever thread wrote last, it wrote its last round.
  const std::string shared = store.retrieveSecurely("shared");
  EXPECT_EQ(shared.substr(shared.find(':') + 1), std::to_string(ROUNDS - 1)) << shared;
}

// The contact information stays the same across calls on one instance and differs between
// instances.
TEST(DefaultExtension, ContactLocksAndInformation) {
  veskl::PlatformExtensionIfc* extension = veskl::PlatformExtensionIfc::getPlatformExtension();
  const auto first = extension->retrieveContactInfo();
  const auto second = extension->retrieveContactInfo();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first, second);
  DefaultPlatformExtension other;
  EXPECT_NE(other.retrieveContactInfo()[0], first[0]);
  EXPECT_EQ(extension->retrieveSystemInfo().getIPLCount(), 0);
  // The caller owns the created lock, so the unique_ptr deletes it.
  std::unique_ptr<veskl::RecursiveLock> lock(extension->createThreadLock());
  ASSERT_NE(lock, nullptr);
  lock->lock();
  // A lock that is not recursive would block here, as this thread already holds it. Each lock()
  // needs its own unlock().
  lock->lock();
  lock->unlock();
  lock->unlock();
}

}  // namespace
