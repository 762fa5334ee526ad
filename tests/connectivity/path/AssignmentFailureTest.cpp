// Copies and assignments of a path that fail part way, by an allocation made to fail at each
// point in turn: the target keeps its content, and (under AddressSanitizer) nothing is freed
// twice, used after it was freed, or left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "common/LogCapture.h"
#include "connectivity/path/PathFixture.h"

namespace {

// -1: allocations succeed. n >= 0: the allocation after n more succeeds fails, once.
std::atomic<long> allocationsBeforeFailure{-1};

class FailingAllocation {
 public:
  explicit FailingAllocation(long after) { allocationsBeforeFailure = after; }
  ~FailingAllocation() { allocationsBeforeFailure = -1; }
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
};

}  // namespace

// Every plain form is replaced, so that all of them allocate and free alike. The deletes stay out
// of line: inlined, they would show the optimiser free() meeting a pointer from operator new.
void* operator new(std::size_t size) {
  if (allocationsBeforeFailure.load() >= 0 && allocationsBeforeFailure.fetch_sub(1) == 0) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }

[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

[[gnu::noinline]] void operator delete[](void* memory) noexcept { std::free(memory); }

[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

[[gnu::noinline]] void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

const std::string LAN_THEN_PROXY =
    "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED=YES\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_1=proxy1\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_1=3128\n"
    "CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_1=20\n";

}  // namespace

TEST(PathAssignment, FailedCopyLeavesTheTargetUnchanged) {
  // Without trace lines no allocation happens while the failure unwinds.
  const vesktest::LogCapture silent(0);
  vesktest::PathFixture fixture(LAN_THEN_PROXY);
  veskl::ConnectivityPath target = fixture.open();
  target.setServiceDestinationAlias("target");
  veskl::ConnectivityPath source = fixture.open();
  source.getNextAvailablePath(true, 0);

  int failedAssignments = 0;
  bool assigned = false;
  for (long after = 0; after < 100000 && !assigned; ++after) {
    try {
      FailingAllocation failing(after);
      target = source;
      assigned = true;
    } catch (const std::exception&) {
      ++failedAssignments;
      ASSERT_EQ(vesktest::describeTried(target), "L10") << after;
      ASSERT_FALSE(target.isUseProxy());
      ASSERT_EQ(target.getDestinationCount(), 1u);
      ASSERT_EQ(target.getURL().toString(), "http://127.0.0.1:8080/services/Profile");
    }
  }
  EXPECT_TRUE(assigned);
  EXPECT_GT(failedAssignments, 20);
  EXPECT_EQ(vesktest::describeTried(target), "L10, C20 proxy1:3128");
  EXPECT_TRUE(target.isUseProxy());
}

TEST(PathAssignment, FailedCopyConstructionLeavesNothingBehind) {
  const vesktest::LogCapture silent(0);
  vesktest::PathFixture fixture(LAN_THEN_PROXY);
  const veskl::ConnectivityPath source = fixture.open();
  int failedCopies = 0;
  for (long after = 0; after < 100000; ++after) {
    try {
      FailingAllocation failing(after);
      const veskl::ConnectivityPath copy(source);
      break;
    } catch (const std::exception&) {
      ++failedCopies;
    }
  }
  EXPECT_GT(failedCopies, 20);
  EXPECT_EQ(vesktest::describeTried(source), "L10");
}
