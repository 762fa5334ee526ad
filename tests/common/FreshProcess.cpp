#include "common/FreshProcess.h"

#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/ChildProcess.h"
#include "gtest/gtest.h"

extern char** environ;

namespace vesktest {

bool aloneInProcess() {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  if (unit.test_to_run_count() == 1) return true;
  const testing::TestInfo& test = *unit.current_test_info();
  std::string filter = std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
  std::string self = "/proc/self/exe";
  std::vector<char*> argv{self.data(), filter.data(), nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "cannot start " << filter;
    return false;
  }
  EXPECT_EQ(waitForChild(child), 0) << "the run of " << filter << " alone failed (see above)";
  return false;
}

}  // namespace vesktest
