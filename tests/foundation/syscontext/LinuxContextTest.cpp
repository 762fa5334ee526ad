#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cmn/XLinuxSystemContext.h"
#include "common/FreshProcess.h"
#include "common/LogCapture.h"
#include "foundation/syscontext/Fixtures.h"

namespace {

using veskl::Properties;
using veskl::SystemContext;
using veskl::XLinuxSystemContext;
using vesktest::FakeProgram;
using vesktest::outcome;
using vesktest::programAt;
using vesktest::RootDataDir;

const std::string RUN_ERROR = "vesk:[INFO] msg:Retrieve system info error!";

// The version rule applied to this machine's kernel release.
struct Rules : SystemContext {
  using SystemContext::versionOf;
};

std::string kernelVersion() {
  utsname names{};
  return uname(&names) == 0 ? Rules::versionOf(names.release) : "";
}

// Changes the working directory for a scope.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& path) : previous_(std::filesystem::current_path()) {
    if (chdir(path.c_str()) != 0) throw std::runtime_error("chdir " + path);
  }
  ~WorkingDirectory() {
    if (chdir(previous_.c_str()) != 0) std::abort();
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

TEST(LinuxContextProgramPath, DirectoryRules) {
  struct Case {
    const char* key;
    const char* value;
    const char* path;
  };
  const Case cases[] = {
      {"BinDirectory", "/opt/app/tools", "/opt/app/tools/biosinfo"},
      {"BinDirectory", "/opt/app/tools/", "/opt/app/tools/biosinfo"},
      {"BinDirectory", "/opt/data", "/opt/data/biosinfo"},
      {"ConfigLocation", "/var/app/data", "/var/app/bin/biosinfo"},
      {"ConfigLocation", "/etc/app", "/etc/app/bin/biosinfo"},
      {"ConfigLocation", "/srv/metadata", "/srv/metabin/biosinfo"},
      {"ConfigLocation", "/var/app/data/", "/var/app/data//bin/biosinfo"},
  };
  for (const Case& c : cases) {
    Properties properties;
    properties.setProperty(c.key, c.value);
    properties.setProperty("Unrelated", "x");
    EXPECT_EQ(XLinuxSystemContext(properties).getExecCommandString(), c.path) << c.key << "=" << c.value;
  }
}

TEST(LinuxContextProgramPath, WorkingDirectoryWhenNothingIsConfigured) {
  vesktest::TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("data").c_str(), 0755), 0);
  WorkingDirectory inData(dir.file("data"));
  EXPECT_EQ(XLinuxSystemContext(Properties()).getExecCommandString(), dir.file("bin/biosinfo"));
}

TEST(LinuxContextProgram, OutputIsReadAndRemoved) {
  RootDataDir root;
  FakeProgram program(
      "printf 'SystemProduct=Rack Server -[1234AB5]-\\nSystemManufacturer=Dravik\\nSystemSerialNumber=%s\\n"
      "SystemUUID=AB-cd\\nOperatingSystemVersion=5.4\\n' \"$#\"\n"
      "echo SystemManufacturer=Stderr >&2");
  vesktest::LogCapture log(4);
  XLinuxSystemContext context(programAt(program.directory()));
  EXPECT_EQ(program.runs(), 1);
  EXPECT_FALSE(vesktest::outputFileLeft(root));
  EXPECT_TRUE(log.textsStartingWith("vesk:[INFO]").empty());
  EXPECT_EQ(context.getMachineType(), "1234");
  EXPECT_EQ(context.getModelNumber(), "AB5");
  EXPECT_EQ(context.getManufacturer(), "Dravik");
  EXPECT_EQ(context.getSerialNumber(), "0");  // the program got no arguments
  EXPECT_EQ(context.getSystemUUID(), "ab-cd");
  EXPECT_EQ(context.getOperatingSystemVersion(), "5.4.0");
  EXPECT_EQ(context.getOperatingSystemType(), "Linux");
  EXPECT_EQ(context.getSystemArchitecture(), 0);  // this machine is x86_64
  EXPECT_EQ(outcome([&] { return context.getPartitionId(); }),
            "Method getPartitionId not supported by class SystemContext.");
}

TEST(LinuxContextProgram, FailedRunsLeaveNoFileAndOnlyTheKernelRelease) {
  struct Case {
    const char* name;
    const char* body;  // nullptr: no program at all
  };
  const Case cases[] = {{"exit status 3", "echo SystemManufacturer=Dravik; exit 3"},
                        {"killed", "echo SystemManufacturer=Dravik; kill -KILL $$"},
                        {"missing", nullptr}};
  RootDataDir root;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProgram program(c.body ? c.body : "");
    const std::string directory = c.body ? program.directory() : program.file("empty");
    vesktest::LogCapture log(4);
    XLinuxSystemContext context(programAt(directory));
    EXPECT_EQ(log.textsStartingWith("vesk:[INFO]"), std::vector<std::string>{RUN_ERROR});
    EXPECT_FALSE(vesktest::outputFileLeft(root));
    EXPECT_EQ(outcome([&] { return context.getManufacturer(); }), "Cannot retrieve value for SystemManufacturer.");
    EXPECT_EQ(outcome([&] { return context.getMachineType(); }), "Cannot retrieve value for MachintType.");
    EXPECT_FALSE(context.getOperatingSystemVersion().empty());
    EXPECT_EQ(context.getOperatingSystemVersion(), kernelVersion());
  }
}

TEST(LinuxContextProgram, NothingRunsWithoutRootDataDirectory) {
  FakeProgram program("echo SystemManufacturer=Dravik");
  vesktest::LogCapture log(4);
  XLinuxSystemContext context(programAt(program.directory()));
  EXPECT_EQ(program.runs(), 0);
  EXPECT_EQ(log.textsStartingWith("vesk:[INFO]"), std::vector<std::string>{RUN_ERROR});
  EXPECT_FALSE(std::ifstream("/output.properties").good());
}

TEST(LinuxContextProgram, LongLinesAndLargeOutput) {
  RootDataDir root;
  FakeProgram program(
      "yes 'Filler=0123456789abcdef' | head -n 50000\n"
      "printf 'SystemSerialNumber=%s\\n' \"$(head -c 5000 /dev/zero | tr '\\0' 'S')\"\n"
      "echo SystemManufacturer=Dravik");
  XLinuxSystemContext context(programAt(program.directory()));
  EXPECT_EQ(context.getSerialNumber(), std::string(5000, 'S'));
  EXPECT_EQ(context.getManufacturer(), "Dravik");
  EXPECT_FALSE(vesktest::outputFileLeft(root));
}

TEST(LinuxContextProgram, StartedWithoutAShell) {
  RootDataDir root;
  vesktest::TempDir work;
  WorkingDirectory inWork(work.path());
  FakeProgram program("echo SystemManufacturer=Dravik", "tools;touch injected;x");
  XLinuxSystemContext context(programAt(program.directory()));
  EXPECT_EQ(program.runs(), 1);
  EXPECT_EQ(context.getManufacturer(), "Dravik");
  EXPECT_FALSE(std::ifstream(work.file("injected")).good());
}

TEST(LinuxContextProgram, RealBiosinfoGivesTheKernelRelease) {
  const std::string directory = std::string(VESK_TEST_BINARY_DIR) + "/../bin";
  if (::access((directory + "/biosinfo").c_str(), X_OK) != 0) GTEST_SKIP() << "biosinfo is not built";
  RootDataDir root;
  vesktest::LogCapture log(4);
  XLinuxSystemContext context(programAt(directory));
  EXPECT_TRUE(log.textsStartingWith("vesk:[INFO]").empty());
  EXPECT_FALSE(vesktest::outputFileLeft(root));
  EXPECT_EQ(context.getOperatingSystemVersion(), kernelVersion());
  std::string vendor;
  std::getline(std::ifstream("/sys/class/dmi/id/sys_vendor"), vendor);
  EXPECT_EQ(outcome([&] { return context.getManufacturer(); }),
            vendor.empty() ? "Cannot retrieve value for SystemManufacturer." : vendor);
}

TEST(GetContext, FailedConstructionIsRetriedAndTheFirstContextStays) {
  RootDataDir root;
  // The first run removes its own output, so that the output cannot be read afterwards.
  FakeProgram program("echo SystemManufacturer=Dravik\nif [ ! -e '" + root.file("once") + "' ]; then touch '" +
                      root.file("once") + "'; rm -f '" + root.file("output.properties") + "'; fi");
  EXPECT_THROW(SystemContext::getContext(programAt(program.directory())), std::invalid_argument);
  EXPECT_FALSE(vesktest::outputFileLeft(root));
  SystemContext* context = SystemContext::getContext(programAt(program.directory()));
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(program.runs(), 2);
  EXPECT_EQ(context->getManufacturer(), "Dravik");
  EXPECT_NE(dynamic_cast<XLinuxSystemContext*>(context), nullptr);
  EXPECT_EQ(SystemContext::getContext(programAt("/elsewhere")), context);
  EXPECT_EQ(program.runs(), 2);
}

TEST(GetContextThreads, EightFirstCallersMakeOneContext) {
  VESK_NEEDS_FRESH_PROCESS();
  RootDataDir root;
  FakeProgram program("sleep 0.3\necho SystemManufacturer=Dravik");
  constexpr int THREADS = 8;
  std::atomic<int> ready{0};
  std::vector<SystemContext*> contexts(THREADS, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < THREADS; ++i)
    threads.emplace_back([&, i] {
      ++ready;
      while (ready.load() < THREADS) std::this_thread::yield();
      contexts[i] = SystemContext::getContext(programAt(program.directory()));
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(program.runs(), 1);
  ASSERT_NE(contexts[0], nullptr);
  for (SystemContext* context : contexts) EXPECT_EQ(context, contexts[0]);
  EXPECT_EQ(contexts[0]->getManufacturer(), "Dravik");
}

}  // namespace
