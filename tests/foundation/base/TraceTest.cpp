/*
 * Follows a trace call from level name to written record. TraceLevel::toLevel maps names to shared
 * level objects, vesk_log_format builds the line, and the VESK_TRACE macro decides by the host's
 * threshold whether the line is built at all, then hands it on with a host level, source file and
 * line. User information in URLs is masked on that last stretch, not by the formatter.
 */
#include <gtest/gtest.h>

#include "cmn/VeskLog.h"
#include "common/LogCapture.h"

using veskl::TraceLevel;
using veskl::VeskException;

TEST(TraceLevel, ToLevelMatchesExactNamesOnly) {
  // Levels are compared by address, so toLevel must return the static objects themselves. Names
  // that differ in case or have a leading blank fall to SEVERE, as does an empty one.
  struct Case {
    const char* name;
    const TraceLevel* level;
  } cases[] = {
      {"", &TraceLevel::SEVERE},         {"severe", &TraceLevel::SEVERE}, {"warning", &TraceLevel::SEVERE},
      {" INFO", &TraceLevel::SEVERE},    {"OFF", &TraceLevel::OFF},       {"DEBUGINFO", &TraceLevel::DEBUGINFO},
      {"ENTRY", &TraceLevel::ENTRY},     {"EXIT", &TraceLevel::EXIT},     {"INFO", &TraceLevel::INFO},
      {"WARNING", &TraceLevel::WARNING}, {"SEVERE", &TraceLevel::SEVERE},
  };
  for (const Case& c : cases) EXPECT_EQ(TraceLevel::toLevel(c.name), c.level) << c.name;
  EXPECT_EQ(TraceLevel::ENTRY.intValue(), 300);
  EXPECT_EQ(TraceLevel::DEBUGINFO.intValue(), 500);
  EXPECT_EQ(TraceLevel::WARNING.intValue(), 900);
  EXPECT_EQ(TraceLevel::SEVERE.intValue(), 1000);
  EXPECT_EQ(TraceLevel::OFF.intValue(), 2000);
}

TEST(VeskLogFormat, LineShapes) {
  const VeskException e(8003, std::string("unlock fail"));
  // An empty text drops the "msg:" part and a null exception drops the "exception:" part.
  EXPECT_EQ(vesk_log_format("a", "b", &TraceLevel::ENTRY, "", nullptr), "vesk:[ENTRY]");
  EXPECT_EQ(vesk_log_format("a", "b", &TraceLevel::SEVERE, "", &e),
            "vesk:[SEVERE] exception:Gen.InternalError: unlock fail");
  EXPECT_EQ(vesk_log_format("a", "b", &TraceLevel::WARNING, "text", &e),
            "vesk:[WARNING] msg:text exception:Gen.InternalError: unlock fail");
  // Class and method names leave no trace in the line, so different ones give equal results.
  EXPECT_EQ(vesk_log_format("x", "y", &TraceLevel::INFO, " msg:a\nb", nullptr),
            vesk_log_format("p", "q", &TraceLevel::INFO, " msg:a\nb", nullptr));
  EXPECT_EQ(vesk_log_format("", "", &TraceLevel::INFO, " msg:a\nb", nullptr), "vesk:[INFO] msg: msg:a\nb");
}

namespace {

// Counts how often the text argument of a trace call is really evaluated.
int formatted = 0;
std::string countedText() {
  ++formatted;
  return "t";
}

}  // namespace

TEST(TraceMacro, ThresholdDecidesWhatIsWrittenAndAtWhichHostLevel) {
  // ENTRY, INFO and DEBUGINFO are written at host level 4, WARNING at 2 and SEVERE at 1. No level
  // maps to 3, so threshold 3 lets through the same two lines as 2, and 9 acts like 4. OFF writes
  // nothing at any threshold.
  struct Case {
    unsigned int threshold;
    std::vector<unsigned int> hostLevels;
  } cases[] = {
      {0, {}}, {1, {1}}, {2, {2, 1}}, {3, {2, 1}}, {4, {4, 4, 4, 2, 1}}, {9, {4, 4, 4, 2, 1}},
  };
  for (const Case& c : cases) {
    vesktest::LogCapture log(c.threshold);
    formatted = 0;
    VESK_TRACE(ENTRY, "C", "m", countedText(), nullptr);
    VESK_TRACE(INFO, "C", "m", countedText(), nullptr);
    VESK_TRACE(DEBUGINFO, "C", "m", countedText(), nullptr);
    VESK_TRACE(WARNING, "C", "m", countedText(), nullptr);
    VESK_TRACE(SEVERE, "C", "m", countedText(), nullptr);
    VESK_TRACE(OFF, "C", "m", countedText(), nullptr);
    std::vector<unsigned int> levels;
    for (const auto& r : log.records()) levels.push_back(r.level);
    EXPECT_EQ(levels, c.hostLevels) << c.threshold;
    // Suppressed calls must not evaluate their text, which keeps costly arguments free of charge
    // and means they must not have needed side effects.
    EXPECT_EQ(formatted, static_cast<int>(c.hostLevels.size())) << "text built for a line not written";
  }
}

TEST(TraceMacro, RecordCarriesSourceFileAndLine) {
  vesktest::LogCapture log(4);
  // The traced call has to stay on the line directly below, or the expected number is off.
  const int line = __LINE__ + 1;
  VESK_ENTRY("C", "m");
  const auto records = log.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].text, "vesk:[ENTRY]");
  EXPECT_EQ(records[0].file, "tests/foundation/base/TraceTest.cpp");
  EXPECT_EQ(records[0].line, line);
}

TEST(TraceMacro, EveryLineMasksTheUserInformationOfItsUrls) {
  vesktest::LogCapture log(4);
  const VeskException e(8003, std::string("Redirect refused: ftp://u:pw@h/x"));
  // An "@" behind the host, as in the query "q=a@b", is no user information and stays.
  VESK_TRACE(INFO, "C", "m", "to http://u:pw@h:1/p and https://tok@h/?q=a@b", nullptr);
  // With an empty message the URL comes from the exception's text, which has to be masked too.
  VESK_TRACE(SEVERE, "C", "m", "", &e);
  VESK_TRACE(WARNING, "C", "m", "Location: http://u:pw@h/p\r\n", &e);
  const auto records = log.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].text, "vesk:[INFO] msg:to http://***@h:1/p and https://***@h/?q=a@b");
  EXPECT_EQ(records[1].text, "vesk:[SEVERE] exception:Gen.InternalError: Redirect refused: ftp://***@h/x");
  EXPECT_EQ(records[2].text,
            "vesk:[WARNING] msg:Location: http://***@h/p\r\n exception:Gen.InternalError: Redirect refused: "
            "ftp://***@h/x");
  // Whoever calls vesk_log_format directly gets the URL unmasked.
  EXPECT_EQ(vesk_log_format("", "", &TraceLevel::INFO, "http://u:pw@h/", nullptr), "vesk:[INFO] msg:http://u:pw@h/")
      << "the formatter itself copies the text";
}
