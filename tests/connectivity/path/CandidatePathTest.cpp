/*
 * Checks how candidate paths are built, compared and printed, and the exact order in which their
 * list hands them back. The tests add tagged candidates, then read the list through its cursor:
 * getFirstCandidatePath starts the walk, getNextCandidatePath moves it on, and null ends it. Lists
 * of up to sixteen are held to the order of a stable sort. Some longer lists are held to an exact
 * order that is not stable, so a change of sorting algorithm shows up here even when the
 * priorities still ascend.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "conn/CandidatePath.h"
#include "conn/CandidatePathList.h"

using veskl::CandidatePath;
using veskl::CandidatePathList;
using veskl::PathType;

namespace {

// Each candidate carries its order of addition in the user name, so the test sees where
// candidates of equal priority went.
std::unique_ptr<CandidatePath> tagged(const PathType& type, int priority, const std::string& tag) {
  // The typed constructor clamps the priority, so a tag given with priority 0 ends up at 1.
  auto candidate = std::make_unique<CandidatePath>(type, priority);
  candidate->setUsername(tag);
  return candidate;
}

// The walk moves the list's own cursor to the end, so it cannot be nested inside another walk of
// the same list.
std::vector<std::string> tagsInOrder(CandidatePathList* list) {
  std::vector<std::string> tags;
  for (CandidatePath* c = list->getFirstCandidatePath(); c != nullptr; c = list->getNextCandidatePath())
    tags.push_back(c->getUsername());
  return tags;
}

// Same walk as tagsInOrder, for tests that leave the order among equal priorities open.
std::vector<int> prioritiesInOrder(CandidatePathList* list) {
  std::vector<int> priorities;
  for (CandidatePath* c = list->getFirstCandidatePath(); c != nullptr; c = list->getNextCandidatePath())
    priorities.push_back(c->getPriority());
  return priorities;
}

}  // namespace

TEST(CandidatePath, PriorityIsClampedOnlyByTheTypedConstructor) {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so a
  // minus sign in front of it would apply to a wider type.
  struct Case {
    int given;
    int kept;
  } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {50, 50}, {99, 99}, {100, 99}, {2147483647, 99}, {-2147483647 - 1, 1}};
  for (const Case& c : cases) EXPECT_EQ(CandidatePath(PathType::DirectLANConnect_, c.given).getPriority(), c.kept);
  // Built without arguments there is no clamping: the priority stays 0, below the 1 to 99 that the
  // typed constructor allows.
  const CandidatePath blank;
  EXPECT_EQ(blank.getPriority(), 0);
  EXPECT_TRUE(blank.getPathType() == PathType::DirectLANConnect_);
  EXPECT_EQ(blank.getProxyPort(), 0);
  EXPECT_EQ(blank.getProxyHost(), "");
}

// The table fits one rule: a host that holds a colon gets brackets unless it both starts with "["
// and ends with "]". One bracket alone does not count, so "[2001:db8::1" gains a second opening
// one. The colon is the sole sign of an address, so "proxy.example:3128" is wrapped too; a port
// belongs in setProxyPort.
TEST(CandidatePath, ProxyHostBrackets) {
  struct Case {
    const char* given;
    const char* stored;
  } cases[] = {
      {"2001:db8::1", "[2001:db8::1]"},
      {"[2001:db8::1]", "[2001:db8::1]"},
      {"[2001:db8::1", "[[2001:db8::1]"},
      {"2001:db8::1]", "[2001:db8::1]]"},
      {"proxy.example", "proxy.example"},
      {"proxy.example:3128", "[proxy.example:3128]"},
      {"", ""},
      {"[proxy]", "[proxy]"},
  };
  for (const Case& c : cases) {
    CandidatePath candidate(PathType::CustomerSuppliedHTTPProxy_, 1);
    candidate.setProxyHost(c.given);
    EXPECT_EQ(candidate.getProxyHost(), c.stored) << c.given;
  }
}

TEST(CandidatePath, CompareToLooksAtPrioritiesOnly) {
  const CandidatePath five(PathType::DirectLANConnect_, 5);
  const CandidatePath seven(PathType::SPScopedHTTPProxy_, 7);
  EXPECT_EQ(five.compareTo(seven), -1);
  EXPECT_EQ(seven.compareTo(five), 1);
  // The types differ and the result is still 0, so equal here means equal in priority and not the
  // same path.
  EXPECT_EQ(seven.compareTo(CandidatePath(PathType::CustomerSuppliedHTTPProxy_, 7)), 0);
  EXPECT_TRUE(CandidatePathList::comparePriority(&five, &seven));
  EXPECT_FALSE(CandidatePathList::comparePriority(&seven, &five));
  // A candidate must not come before itself: a sort needs a strict order, and answering true for
  // equals would break it.
  EXPECT_FALSE(CandidatePathList::comparePriority(&seven, &seven));
}

TEST(CandidatePath, TextForm) {
  CandidatePath candidate(PathType::CustomerSuppliedHTTPProxy_, 12);
  candidate.setProxyHost("proxy1");
  candidate.setProxyPort(3128);
  candidate.setProxyUserid("proxyuser");
  candidate.setProxyPasswordHandle("handle-7");
  candidate.setUsername("user");
  candidate.setProviderName("Acme");
  // The text prints the password handle as it was given. Its lines follow an order of their own,
  // not that of the setters above.
  EXPECT_EQ(candidate.toString(),
            "\n=== CandidatePath ==================================================="
            "\nPathType.................: CustomerSuppliedHTTPProxy"
            "\nPriority.................: 12"
            "\nProxy host...............: proxy1"
            "\nProxy password handle....: handle-7"
            "\nProxy port...............: 3128"
            "\nProxy user ID............: proxyuser"
            "\nUser name................: user"
            "\nProvider name............: Acme");
}

TEST(CandidatePathList, EmptyList) {
  CandidatePathList list;
  // Asking for the next candidate before the first is allowed, also on an empty list.
  EXPECT_EQ(list.getNextCandidatePath(), nullptr);
  EXPECT_EQ(list.getFirstCandidatePath(), nullptr);
  EXPECT_EQ(list.toString(),
            "\n=== CandidatePathList ==============================================="
            "\n Candidate paths....: 0");
}

// "b" is added first but printed second, so the text follows the sorted order. Fields that were
// not set print as empty text, and the port as 0.
TEST(CandidatePathList, TextFormJoinsTheCandidates) {
  CandidatePathList list;
  list.addCandidatePath(tagged(PathType::SPScopedHTTPProxy_, 30, "b"), {});
  list.addCandidatePath(tagged(PathType::DirectLANConnect_, 10, "a"), {});
  EXPECT_EQ(list.toString(),
            "\n=== CandidatePathList ==============================================="
            "\n Candidate paths....: 2"
            "\n=== CandidatePath ==================================================="
            "\nPathType.................: DirectLANConnect\nPriority.................: 10"
            "\nProxy host...............: \nProxy password handle....: \nProxy port...............: 0"
            "\nProxy user ID............: \nUser name................: a\nProvider name............: "
            "\n=== CandidatePath ==================================================="
            "\nPathType.................: SPScopedHTTPProxy\nPriority.................: 30"
            "\nProxy host...............: \nProxy password handle....: \nProxy port...............: 0"
            "\nProxy user ID............: \nUser name................: b\nProvider name............: ");
  EXPECT_EQ(list.size(), 2u);
}

TEST(CandidatePathList, EqualPrioritiesKeepTheirOrderUpToSixteen) {
  CandidatePathList list;
  const int priorities[] = {10, 1, 1, 30};
  for (int i = 0; i < 4; ++i)
    list.addCandidatePath(tagged(PathType::DirectLANConnect_, priorities[i], std::to_string(i)), {});
  // Candidates 1 and 2 share priority 1 and move ahead of 0, which has priority 10, without
  // changing places between themselves.
  EXPECT_EQ(tagsInOrder(&list), (std::vector<std::string>{"1", "2", "0", "3"}));

  // Any mix of sixteen: the order of a stable sort.
  std::mt19937 random(7);
  // The fixed seed gives the same mixes on each run. Sixteen candidates over four priorities must
  // contain ties, without which the order of equals would not be tested.
  for (int round = 0; round < 50; ++round) {
    CandidatePathList mixed;
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < 16; ++i) {
      const int priority = 1 + static_cast<int>(random() % 4);
      mixed.addCandidatePath(tagged(PathType::DirectLANConnect_, priority, std::to_string(i)), {});
      expected.emplace_back(priority, i);
    }
    // Compares the priorities alone and leaves ties to the stability of the sort, which is the
    // property the list is held to.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> tags;
    for (const auto& e : expected) tags.push_back(std::to_string(e.second));
    EXPECT_EQ(tagsInOrder(&mixed), tags);
  }
}

// Sixteen equal candidates would read 0 to 15; one more and the list reads 16 down to 0. The order
// of equals decides which proxy is tried first, so the reversal is pinned here as behaviour.
TEST(CandidatePathList, SeventeenEqualPrioritiesComeOutReversed) {
  CandidatePathList list;
  std::vector<std::string> reversed;
  for (int i = 0; i < 17; ++i) {
    list.addCandidatePath(tagged(PathType::CustomerSuppliedHTTPProxy_, 1, std::to_string(i)), {});
    reversed.insert(reversed.begin(), std::to_string(i));
  }
  EXPECT_EQ(tagsInOrder(&list), reversed);
}

TEST(CandidatePathList, FullestDefaultListOrder) {
  CandidatePathList list;
  list.addCandidatePath(tagged(PathType::DirectLANConnect_, 10, "lan"), {});
  // Priority 0 is clamped to 1, which puts the customer proxies ahead of the LAN path at 10. With
  // 21 candidates in all, these ten come out reversed while the ten scoped ones keep their order.
  for (int i = 1; i <= 10; ++i)
    list.addCandidatePath(tagged(PathType::CustomerSuppliedHTTPProxy_, 0, "customer" + std::to_string(i)), {});
  for (int i = 1; i <= 10; ++i)
    list.addCandidatePath(tagged(PathType::SPScopedHTTPProxy_, 30, "scoped" + std::to_string(i)), {});
  std::vector<std::string> expected;
  for (int i = 10; i >= 1; --i) expected.push_back("customer" + std::to_string(i));
  expected.push_back("lan");
  for (int i = 1; i <= 10; ++i) expected.push_back("scoped" + std::to_string(i));
  EXPECT_EQ(tagsInOrder(&list), expected);
}

// Long lists of many priorities, including ones that exhaust the split budget and fall back
// to the heap sort: the priorities always come out ascending and no candidate is lost.
TEST(CandidatePathList, LongListsAreSorted) {
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    CandidatePathList list;
    std::vector<int> added;
    // Runs from 17 to 150, so each list is longer than the sixteen that keep a stable order.
    const int count = 17 + round * 7;
    for (int i = 0; i < count; ++i) {
      // Alternating extremes push the median choice towards its worst case.
      const int priority =
          round % 2 == 0 ? 1 + static_cast<int>(random() % 99) : (i % 2 == 0 ? 1 + i % 50 : 99 - i % 50);
      list.addCandidatePath(tagged(PathType::DirectLANConnect_, priority, std::to_string(i)), {});
      added.push_back(std::clamp(priority, 1, 99));
    }
    std::sort(added.begin(), added.end());
    EXPECT_EQ(prioritiesInOrder(&list), added) << count;
    std::vector<std::string> tags = tagsInOrder(&list);
    std::sort(tags.begin(), tags.end());
    // Sorting the tags brings duplicates side by side. No duplicate here and the right count below
    // together mean that each candidate is there exactly once.
    EXPECT_EQ(std::unique(tags.begin(), tags.end()), tags.end());
    EXPECT_EQ(tags.size(), static_cast<std::size_t>(count));
  }
}

// A new lowest priority after a long run of distinct ones peels one candidate off per split,
// so the split budget runs out and the heap sort finishes the range.
TEST(CandidatePathList, NewLowestPriorityInALongListIsSortedIn) {
  // The largest count reaches priority 98, still inside the clamp, so the priorities stay distinct
  // and the expected order has no ties.
  for (int count : {25, 30, 49}) {
    CandidatePathList list;
    std::vector<int> expected;
    for (int i = 0; i < count; ++i) {
      list.addCandidatePath(tagged(PathType::DirectLANConnect_, 50 + i, std::to_string(i)), {});
      expected.push_back(50 + i);
    }
    list.addCandidatePath(tagged(PathType::DirectLANConnect_, 1, "lowest"), {});
    expected.insert(expected.begin(), 1);
    EXPECT_EQ(prioritiesInOrder(&list), expected) << count;
    EXPECT_EQ(list.getFirstCandidatePath()->getUsername(), "lowest");
  }
}

TEST(CandidatePathList, EveryAdditionPutsTheCursorBackOnTheFirst) {
  CandidatePathList list;
  list.addCandidatePath(tagged(PathType::DirectLANConnect_, 20, "a"), {});
  // Unread list: the next candidate is the first one.
  EXPECT_EQ(list.getNextCandidatePath()->getUsername(), "a");
  EXPECT_EQ(list.getNextCandidatePath(), nullptr);
  // The cursor had run off the end. Without the reset, the next read would not give "a" again.
  list.addCandidatePath(tagged(PathType::DirectLANConnect_, 30, "b"), {});
  EXPECT_EQ(list.getNextCandidatePath()->getUsername(), "a");
  EXPECT_EQ(list.getNextCandidatePath()->getUsername(), "b");
  list.addCandidatePath(tagged(PathType::DirectLANConnect_, 5, "c"), {});
  EXPECT_EQ(list.getNextCandidatePath()->getUsername(), "c");

  // Capturing starts only here, which keeps the traces of the additions and earlier reads out of
  // the comparison.
  vesktest::LogCapture log(4);
  EXPECT_EQ(list.getFirstCandidatePath()->getUsername(), "c");
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"vesk:[ENTRY]", "vesk:[EXIT]"}));
}
