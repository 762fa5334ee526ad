/*
 * Checks how the default platform extension finds out the system's identity and locale. For the
 * identity it runs an inventory program, here a fake shell script, and reads the key=value lines
 * the program prints. A successful result is kept for the life of the process, so the tests that
 * need another outcome ask for a fresh process. The locale comes from the connectivity file first
 * and from the LC_CTYPE environment variable second.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "cmn/DefaultPlatformExtension.h"
#include "cmn/VeskException.h"
#include "common/FreshProcess.h"
#include "common/LogCapture.h"
#include "common/VeskFailure.h"
#include "foundation/syscontext/Fixtures.h"

namespace {

using veskl::DefaultPlatformExtension;
using veskl::PlatformExtensionIfc;
using veskl::VeskException;
using vesktest::FakeProgram;
using vesktest::RootDataDir;

// In the order in which the warnings are logged; the failed-program test compares the whole
// sequence.
const std::string ALL_WARNINGS[] = {"getPartitionId() failed", "getMachineType() failed", "getSerialNumber() failed",
                                    "getManufacturer() failed", "getModelNumber() failed"};

std::string warning(const std::string& text) { return "vesk:[WARNING] msg:" + text; }

// Points the configuration properties at the program's directory.
void useProgram(const RootDataDir& root, const FakeProgram& program) {
  // The extension looks up the program's directory in this file, so it must be written before the
  // identity is retrieved.
  root.write("InventoryCollectionConfig.properties", "BinDirectory=" + program.directory() + "\n");
}

// With no root data directory set, the call must fail the same way twice. The second round shows
// that the exception released the lock.
TEST(DefaultExtensionIdentity, BeforeRootDataDirectoryFailsAndFreesTheLock) {
  PlatformExtensionIfc* extension = PlatformExtensionIfc::getPlatformExtension();
  for (int call = 0; call < 2; ++call) {
    // Another thread each time: a lock left held would block it.
    auto done = std::async(std::launch::async, [extension] {
      const auto failure = vesktest::veskFailureOf([extension] { extension->retrieveSystemIdentityInfo(); });
      return failure ? failure->getIdAsInt() : 0;
    });
    // Checked before get(), which would wait without limit for a blocked thread.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(done.get(), veskl::VeskMessage::CmnNoRootDataDirectory);
  }
}

// The product text carries type and model together: from "-[1234AB5]-" the first four characters
// give the type 1234 and the rest gives the model AB5.
TEST(DefaultExtensionIdentity, ValuesFromTheProgram) {
  RootDataDir root;
  FakeProgram program(
      "echo 'SystemProduct=Rack Server -[1234AB5]-'\necho SystemManufacturer=Dravik\necho SystemSerialNumber=SN1");
  useProgram(root, program);
  vesktest::LogCapture log(4);
  const veskl::SystemIdentity identity = PlatformExtensionIfc::getPlatformExtension()->retrieveSystemIdentityInfo();
  EXPECT_EQ(identity.getPartitionId(), "");
  EXPECT_EQ(identity.getMachineType(), "1234");
  EXPECT_EQ(identity.getModel(), "AB5");
  EXPECT_EQ(identity.getSerialNumber(), "SN1");
  EXPECT_EQ(identity.getManufacturer(), "Dravik");
  // The host name depends on the machine, so it is compared with that of an identity built from
  // empty texts.
  EXPECT_EQ(identity.getHostName(), veskl::SystemIdentity("", "", "").getHostName());
  EXPECT_FALSE(identity.getHostAddress().empty());
  // The program supplies no partition id, so that one warning remains even on success.
  EXPECT_EQ(log.textsStartingWith("vesk:[WARNING]"), std::vector<std::string>{warning(ALL_WARNINGS[0])});
  const std::vector<std::string> texts = log.texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "vesk:[ENTRY]");
  EXPECT_EQ(texts.back(), "vesk:[EXIT]");

  PlatformExtensionIfc::getPlatformExtension()->retrieveSystemIdentityInfo();
  // The second retrieval used the kept values and did not start the program again.
  EXPECT_EQ(program.runs(), 1);
}

// The program prints a manufacturer but exits with 3. Its output is then ignored as a whole, so
// every value is empty and each gets its warning, with no exception thrown.
TEST(DefaultExtensionIdentity, FailedProgramGivesEmptyValuesAndWarnings) {
  VESK_NEEDS_FRESH_PROCESS();
  RootDataDir root;
  FakeProgram program("echo SystemManufacturer=Dravik\nexit 3");
  useProgram(root, program);
  vesktest::LogCapture log(4);
  const veskl::SystemIdentity identity = PlatformExtensionIfc::getPlatformExtension()->retrieveSystemIdentityInfo();
  EXPECT_EQ(identity.getManufacturer(), "");
  EXPECT_EQ(identity.getMachineType(), "");
  EXPECT_EQ(identity.getModel(), "");
  EXPECT_EQ(identity.getSerialNumber(), "");
  std::vector<std::string> expected;
  for (const std::string& text : ALL_WARNINGS) expected.push_back(warning(text));
  EXPECT_EQ(log.textsStartingWith("vesk:[WARNING]"), expected);
  EXPECT_EQ(log.textsStartingWith("vesk:[INFO] msg:Retrieve"),
            std::vector<std::string>{"vesk:[INFO] msg:Retrieve system info error!"});
  EXPECT_FALSE(vesktest::outputFileLeft(root));
}

TEST(DefaultExtensionIdentity, UnreadableOutputIsAnUnexpectedFailure) {
  VESK_NEEDS_FRESH_PROCESS();
  RootDataDir root;
  // The script deletes the output file, and rm -f reports no failure. What fails is the reading
  // afterwards, and that reaches the caller as an exception, unlike a failing program.
  FakeProgram program("rm -f '" + root.file("output.properties") + "'");
  useProgram(root, program);
  EXPECT_VESK_FAILURE(PlatformExtensionIfc::getPlatformExtension()->retrieveSystemIdentityInfo(),
                      veskl::VeskMessage::GenOperationFailed, "Unexpected exception");
}

TEST(DefaultExtensionLocale, ConnectivityFileThenEnvironment) {
  DefaultPlatformExtension extension;
  {
    // This block runs before the RootDataDir below exists, so there are no connectivity properties
    // to read and the country comes from the environment: "en_GB.UTF-8" gives GB.
    setenv("LC_CTYPE", "en_GB.UTF-8", 1);
    vesktest::LogCapture log(4);
    const veskl::SystemLocale locale = extension.retrieveSystemLocaleInfo();
    EXPECT_EQ(locale.getCountryRegion(), "GB");
    EXPECT_EQ(locale.getStateProvince(), "");
    EXPECT_EQ(log.textsStartingWith("vesk:[WARNING]"),
              std::vector<std::string>{warning("Unable to retrieve connectivity properties.")});
  }
  RootDataDir root;
  struct Case {
    const char* connect;  // nullptr: no connectivity file
    const char* lcCtype;  // nullptr: unset
    const char* country;
    const char* state;
    bool warned;
  };
  // Country and state are settled separately: in the second case the state comes from the file,
  // trimmed to "MN", and the country from fr_FR. An empty country counts as missing, and with
  // LC_CTYPE unset the result is US. Only a missing file causes a warning; missing keys do not.
  const Case cases[] = {
      {"COUNTRY_REGION=DE\nSTATE_PROVINCE=BY\n", "fr_FR.UTF-8", "DE", "BY", false},
      {"STATE_PROVINCE= MN \n", "fr_FR.UTF-8", "FR", "MN", false},
      {"COUNTRY_REGION=\n", nullptr, "US", "", false},
      {nullptr, "de_AT.UTF-8", "AT", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connect ? c.connect : "no file");
    if (c.connect)
      root.writeConnect(c.connect);
    else
      root.remove("veskConnect.properties");
    if (c.lcCtype)
      setenv("LC_CTYPE", c.lcCtype, 1);
    else
      unsetenv("LC_CTYPE");
    vesktest::LogCapture log(2);
    const veskl::SystemLocale locale = extension.retrieveSystemLocaleInfo();
    EXPECT_EQ(locale.getCountryRegion(), c.country);
    EXPECT_EQ(locale.getStateProvince(), c.state);
    EXPECT_EQ(log.textsStartingWith("vesk:[WARNING]").size(), c.warned ? 1u : 0u);
  }
  // The environment belongs to the whole process, so the last case's value must not reach later
  // tests.
  unsetenv("LC_CTYPE");
}

}  // namespace
