#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cmn/VeskMessage.h"
#include "conn/ConnectivityService.h"
#include "connectivity/exhaustion/AllocationFailure.h"
#include "connectivity/open/ServiceFixture.h"

using veskl::ConnectivityPath;
using veskl::ConnectivityService;
using veskl::VeskException;
using veskl::VeskMessage;
using vesktest::entryXml;

namespace {

// An alias whose text is the only allocation of its size in the operations below.
constexpr std::size_t ALIAS_LENGTH = 5113;

bool hasCause(VeskException& e) {
  for (int id = 8000; id < 9000; ++id)
    if (e.nestedContainsErrorId(id)) return true;
  return false;
}

class ExhaustionTest : public vesktest::ServiceTest {
 protected:
  ExhaustionTest() {
    alias = std::string(ALIAS_LENGTH, 'a');
    provide({entryXml("US", "", "Profile", "127.0.0.1", "8080", {"http"}),
             entryXml("US", "", alias, "localhost", "", {"http"})});
  }
  std::string alias;
};

}  // namespace

TEST_F(ExhaustionTest, OpenReportsExhaustionAsPermanentErrorWithoutCause) {
  std::string request = alias;
  vesktest::failNextAllocationOf(ALIAS_LENGTH + 1);
  try {
    ConnectivityService::openPath("", std::move(request));
    ADD_FAILURE() << "the open succeeded";
  } catch (VeskException& e) {
    EXPECT_EQ(vesktest::idOf(e), VeskMessage::ConnPermanentError);
    EXPECT_EQ(e.getVeskMessage().getText(),
              "An error occurred that Connectivity Services classifies as a permanent error requiring some user "
              "intervention. Check the trace log for additional error data that might have been collected when "
              "this error was detected.");
    EXPECT_FALSE(hasCause(e));
  }
  EXPECT_TRUE(vesktest::allocationFailed());
  // Nothing is left half-done: the same open succeeds afterwards.
  EXPECT_EQ(ConnectivityService::openPath("", alias).getURL().toString(), "http://localhost/");
}

TEST_F(ExhaustionTest, AddDestinationReportsExhaustionAsPathPermanentErrorAndKeepsThePath) {
  ConnectivityPath path = ConnectivityService::openPath("", ConnectivityService::Profile);
  std::string request = alias;
  vesktest::failNextAllocationOf(ALIAS_LENGTH + 1);
  try {
    path.addDestination(std::move(request));
    ADD_FAILURE() << "the destination was added";
  } catch (VeskException& e) {
    EXPECT_EQ(vesktest::idOf(e), VeskMessage::ConnPathPermanentError);
    EXPECT_FALSE(hasCause(e));
  }
  EXPECT_TRUE(vesktest::allocationFailed());
  EXPECT_EQ(path.getURL().toString(), "http://127.0.0.1:8080/");
  EXPECT_EQ(path.getDestinationCount(), 1u);
}
