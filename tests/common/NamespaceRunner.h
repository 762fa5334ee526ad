// Runs a resolver test in a forked child inside private network and mount namespaces: only
// loopback exists, /etc/hosts is the test's own text, /etc/resolv.conf is empty and
// /etc/nsswitch.conf reads "hosts: files dns", so names resolve from the test's hosts file and
// unknown names fail locally (any DNS query goes to the namespace's own loopback, where nothing
// listens). No lookup ever reaches the machine's real name server.
//
// Use it through the macro inside a test body:
//
//   TEST(Resolver, SeveralAddresses) {
//     VESK_IN_NAMESPACE(vesktest::TEST_HOSTS, [] {
//       EXPECT_EQ(2u, veskl::getAllIPByHostName("multi.test").size());
//     });
//   }
//
// Failures of EXPECT/ASSERT inside the body are printed by the child and fail the test. When
// the namespaces cannot be made (no privilege, no user namespaces), the test is skipped with
// the reason; it is never run against the real resolver.
#pragma once

#include <functional>
#include <string>

#include "gtest/gtest.h"

namespace vesktest {

// The child's status when the namespaces could not be made.
constexpr int NAMESPACE_UNAVAILABLE = 77;

// A hosts file with the names the resolver tests share:
//   localhost          127.0.0.1 and ::1
//   single.test        127.0.0.4
//   multi.test         127.0.0.2, then 127.0.0.3
//   v6only.test        ::1
//   MixedCase.Vesk.Test  127.0.0.5 (its reverse name keeps the case)
extern const char* const TEST_HOSTS;

// Runs body in the namespaced child and returns its exit status: 0 when body ran without a
// test failure, 1 with one, 126 when it threw, NAMESPACE_UNAVAILABLE (reason filled in when
// given) when the namespaces could not be made.
int runInNamespace(const std::string& hostsFileContent, const std::function<void()>& body,
                   std::string* unavailableReason = nullptr);

}  // namespace vesktest

#define VESK_IN_NAMESPACE(HOSTS, BODY)                                                             \
  do {                                                                                             \
    std::string vesk_ns_reason;                                                                    \
    const int vesk_ns_status = ::vesktest::runInNamespace(HOSTS, BODY, &vesk_ns_reason);           \
    if (vesk_ns_status == ::vesktest::NAMESPACE_UNAVAILABLE)                                       \
      GTEST_SKIP() << "private network namespace unavailable (" << vesk_ns_reason                  \
                   << "); resolver test skipped rather than run against the real resolver";        \
    EXPECT_EQ(0, vesk_ns_status) << "the body failed inside the namespace (see its output above)"; \
  } while (0)
