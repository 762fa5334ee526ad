/*
 * Checks what setting the root data directory does: which directories it refuses, and how it
 * switches on the WS trace from the base properties found there. When tracing is on, the path of
 * the trace file is copied into the host's global buffer g_TraceLogFile. The tests read that
 * buffer and the captured log to see how far activation got. Where the log matters, the capture is
 * created before the directory is set, since the lines are written during that call.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <functional>

#include "HostProcess.h"
#include "cmn/Config.h"
#include "cmn/VeskException.h"
#include "common/ChildProcess.h"
#include "common/FreshProcess.h"
#include "common/LogCapture.h"
#include "common/RootDataDir.h"
#include "common/TempDir.h"
#include "common/VeskFailure.h"

namespace {

using veskl::Config;
using veskl::VeskMessage;

using vesktest::failureOf;

const std::string TRACE_ON = "WS_TRACE_LEVEL=on\nWS_TRACE_PROP_FILE=wstrace.properties\n";

class RootDirectoryTest : public ::testing::Test {
 protected:
  // Puts a known text in the global buffer, which outlives a single test, so that a test can tell
  // "not written" from a value left by an earlier one.
  void SetUp() override { std::strcpy(g_TraceLogFile, "untouched"); }
};

// An empty name is a parameter error, whereas a missing path and a regular file both count as a
// directory not found. Each refusal logs one severe line, hence a new capture per case, and the
// directory set before stays in force.
TEST_F(RootDirectoryTest, BadDirectoriesAreRefusedAndTheOldOneKept) {
  vesktest::TempDir first;
  Config::setRootDataDirectory(first.path());
  first.write("regular", "");
  struct Case {
    std::string dir;
    int id;
    std::string text;
  };
  const Case cases[] = {
      {"", VeskMessage::GenParameterError, "dir (\"\")"},
      {first.file("missing"), VeskMessage::CmnNoRootDataDirectory, "dirNotFound " + first.file("missing")},
      {first.file("regular"), VeskMessage::CmnNoRootDataDirectory, "dirNotFound " + first.file("regular")},
  };
  for (const Case& c : cases) {
    vesktest::LogCapture log(1);
    const VeskMessage m = failureOf([&] { Config::setRootDataDirectory(c.dir); });
    EXPECT_EQ(c.id, m.getIdAsInt()) << c.dir;
    EXPECT_EQ(c.text, m.getText()) << c.dir;
    EXPECT_EQ(1u, log.textsStartingWith("vesk:[SEVERE]").size()) << c.dir;
    EXPECT_EQ(first.path(), Config::getRootDataDirectory());
  }
}

// Mode 0555 doesn't stop a privileged user from writing, so the check runs without privileges and
// hands its verdict back as a status. It expects an empty root directory afterwards, which holds
// only if none was set earlier in the process.
TEST_F(RootDirectoryTest, UnwritableDirectoryIsRefusedForAnUnprivilegedHost) {
  VESK_NEEDS_FRESH_PROCESS();
  vesktest::TempDir dir;
  ASSERT_EQ(0, chmod(dir.path().c_str(), 0555));
  const int status = vesktest::runUnprivileged([&] {
    const VeskMessage m = failureOf([&] { Config::setRootDataDirectory(dir.path()); });
    const bool right = m.getIdAsInt() == VeskMessage::GenParameterError &&
                       m.getText() == "dir " + dir.path() + " is not both readable and writable" &&
                       Config::getRootDataDirectory().empty();
    return right ? 0 : 1;
  });
  EXPECT_EQ(0, status);
}

// A missing base file prevents tracing but not the call itself: the directory is taken over, and
// the failure appears as a single warning.
TEST_F(RootDirectoryTest, WithoutBaseFileTheCallSucceedsWithAWarning) {
  vesktest::TempDir dir;
  vesktest::LogCapture log(2);
  Config::setRootDataDirectory(dir.path());
  EXPECT_EQ(dir.path(), Config::getRootDataDirectory());
  EXPECT_EQ((std::vector<std::string>{"vesk:[WARNING] msg:Error activating WS trace. exception:"
                                      "Cmn.ConfigInterfaceError: " +
                                      dir.file(Config::BASE)}),
            log.texts());
}

// The switch accepts "on" in lower case, and the relative trace file name is placed under the root
// directory.
TEST_F(RootDirectoryTest, TraceOnCopiesTheTraceFilePathAndWritesThreeInfoLines) {
  vesktest::RootDataDir root(TRACE_ON, "", false);
  root.write("wstrace.properties", "traceFileName=ws.log\n");
  vesktest::LogCapture log(4);
  root.install();
  EXPECT_EQ(root.file("ws.log"), std::string(g_TraceLogFile));
  const auto info = log.textsStartingWith("vesk:[INFO]");
  std::vector<std::string> ours;
  for (const std::string& text : info)
    if (text.find("msg:File: ") == std::string::npos) ours.push_back(text);
  ASSERT_EQ(3u, ours.size());
  // The rest of this line depends on the machine, so only its start is compared.
  EXPECT_EQ(0u, ours[0].rfind("vesk:[INFO] msg:OS version: ", 0));
  EXPECT_EQ("vesk:[INFO] msg:RootDataDirectory: " + root.path() + ". vesk version: 1.0501.", ours[1]);
  EXPECT_EQ("vesk:[INFO] msg:Enabling WS trace: wstrace.properties", ours[2]);
}

// The trace property file exists in each case, so the base settings alone keep the trace off.
// "ONE" shows that a value merely starting with "ON" is not enough. None of this is an error, so
// no warning is expected.
TEST_F(RootDirectoryTest, TraceStaysOffUnlessAskedAndNamed) {
  const std::string cases[] = {"WS_TRACE_LEVEL=OFF\nWS_TRACE_PROP_FILE=wstrace.properties\n",
                               "WS_TRACE_PROP_FILE=wstrace.properties\n",
                               "WS_TRACE_LEVEL=ONE\nWS_TRACE_PROP_FILE=wstrace.properties\n", "WS_TRACE_LEVEL=ON\n"};
  for (const std::string& base : cases) {
    vesktest::RootDataDir root(base, "", false);
    root.write("wstrace.properties", "traceFileName=ws.log\n");
    vesktest::LogCapture log(4);
    root.install();
    EXPECT_STREQ("untouched", g_TraceLogFile) << base;
    EXPECT_TRUE(log.textsStartingWith("vesk:[INFO] msg:Enabling").empty()) << base;
    EXPECT_TRUE(log.textsStartingWith("vesk:[WARNING]").empty()) << base;
  }
}

// Here the base file is present and the file it names is not. The warning then lacks the
// "exception:" part seen when the base file itself is missing.
TEST_F(RootDirectoryTest, MissingTracePropertyFileWarnsWithoutException) {
  vesktest::RootDataDir root(TRACE_ON, "", false);
  vesktest::LogCapture log(2);
  root.install();
  EXPECT_EQ((std::vector<std::string>{"vesk:[WARNING] msg:Error activating WS trace."}), log.texts());
  EXPECT_STREQ("untouched", g_TraceLogFile);
}

TEST_F(RootDirectoryTest, TracePropertyFileWithoutNameLeavesBufferQuietly) {
  vesktest::RootDataDir root(TRACE_ON, "", false);
  root.write("wstrace.properties", "other=1\n");
  vesktest::LogCapture log(2);
  root.install();
  EXPECT_TRUE(log.texts().empty());
  EXPECT_STREQ("untouched", g_TraceLogFile);
}

// The name alone is twice the buffer size. The whole path, directory included, is cut to the size
// minus one, which leaves room for the terminating NUL.
TEST_F(RootDirectoryTest, LongTraceFilePathIsCutToTheBuffer) {
  vesktest::RootDataDir root(TRACE_ON, "", false);
  const std::string name(HOST_TRACE_LOG_FILE_SIZE * 2, 'n');
  root.write("wstrace.properties", "traceFileName=" + name + "\n");
  root.install();
  const std::string expected = (root.path() + "/" + name).substr(0, HOST_TRACE_LOG_FILE_SIZE - 1);
  EXPECT_EQ(expected, std::string(g_TraceLogFile));
}

}  // namespace
