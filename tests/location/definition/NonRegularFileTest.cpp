// A FIFO in place of one of the library's files: each operation that reads the file ends as it
// does when the file is missing, and nothing waits for a writer. Each case runs in a child with a bound, so a blocked
// open fails the test instead of hanging it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "cmn/Config.h"
#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "common/ChildProcess.h"
#include "common/FakeExtension.h"
#include "common/LocationTestData.h"
#include "common/RootDataDir.h"
#include "conn/LocationDefinition.h"

namespace {

using veskl::Config;
using veskl::LocationDefinition;
using veskl::VeskException;
using veskl::VeskMessage;

const std::string PROVIDER = "spDravik.xml";
const std::string LOCAL = "serviceProviderDravikLocationDefinition.xml";

// What call ends with: the id of the VeskException it threw, or the text it returned.
std::string outcomeOf(const std::function<std::string()>& call) {
  try {
    return call();
  } catch (const VeskException& e) {
    return "id " + std::to_string(e.getVeskMessage().getIdAsInt());
  }
}

std::string profileHost(bool create) {
  return LocationDefinition("", create).getServiceDestination("Profile").getXHostName();
}

struct Case {
  const char* name;
  std::string replaced;  // under the root; a FIFO takes its place
  std::function<std::string()> operation;
};

TEST(NonRegularFile, IsTakenForAFileThatCannotBeReadWithoutWaiting) {
  vesktest::FakeExtension extension;
  extension.locale = veskl::SystemLocale("US", "MN");
  vesktest::ScopedExtension installed(&extension);
  const Case cases[] = {
      {"base properties", "veskBase.properties", [] { return Config(Config::BASE).getProperty("X"); }},
      {"connectivity properties", "veskConnect.properties", [] { return Config(Config::CONNECT).getProperty("X"); }},
      {"provider file read as it is", "conn/" + PROVIDER, [] { return profileHost(false); }},
      {"provider file without a local copy", "conn/" + PROVIDER, [] { return profileHost(true); }},
      {"local copy, made again from the provider file", "conn/" + LOCAL, [] { return profileHost(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vesktest::RootDataDir root("", "_Dravik." + Config::SP_LOCATION_DEFINITION_FILE + " = " + PROVIDER + "\n");
    root.write("conn/" + PROVIDER,
               vesktest::providerXml({vesktest::entryXml("US", "", "Profile", "profile.test", "443", {"https"})}));
    root.remove(c.replaced);
    const std::string missing = outcomeOf(c.operation);
    root.remove(c.replaced);
    const std::string path = root.file(c.replaced);
    ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
    const pid_t child =
        vesktest::startChild([&] { return !veskl::isFileExist(path) && outcomeOf(c.operation) == missing ? 0 : 1; });
    ASSERT_GT(child, 0);
    int status = -1;
    if (!vesktest::waitForChild(child, 30, &status)) {
      kill(child, SIGKILL);
      vesktest::waitForChild(child);
      ADD_FAILURE() << "blocked on the FIFO";
      continue;
    }
    EXPECT_EQ(0, status) << "the FIFO ends otherwise than a missing file";
  }
}

}  // namespace
