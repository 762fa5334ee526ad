// Time texts, ISO-8601 durations and the local time-zone offset.
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cmn/VeskUtil.h"
#include "common/LogCapture.h"
#include "common/VeskFailure.h"
#include "foundation/util/ScopedEnv.h"
#include "gtest/gtest.h"

namespace {

TEST(Duration2Long, ReadsValidDurations) {
  struct Case {
    std::string text;
    long seconds;
  } cases[] = {
      {"P1D", 86400},
      {"PT2H30M", 9000},
      {"-P1Y2M3DT4H5M6S", -36993906},
      {"P", 0},
      {"PT", 0},
      {"PT0S", 0},
      {"P1DT", 86400},
      {"PT5M", 300},
      {"P5M", 12960000},
      {"PT36H", 129600},
      {"P1Y", 31536000},
      {"PT2147483647S", 2147483647L},
      {"P2147483647Y", 2147483647L * 31536000L},
      {"P0D", 0},
      {"P1M1D", 2592000 + 86400},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(c.seconds, veskl::Duration2Long(&text)) << c.text;
  }
}

TEST(Duration2Long, RejectsMalformedDurations) {
  vesktest::LogCapture log(1);
  const std::string bad[] = {"",       "1D",      "--P1D", "P1W",   "P1.5D", "P01D", "P-1D",          "P+1D",
                             "PT1M1H", "P1DT1HT", "PD",    "P1D1Y", "xP1D",  "P 1D", "PT2147483648S", "P99999999999D",
                             "PT1H ",  "-P1",     "P1S",   "PT1D"};
  for (const std::string& text : bad) {
    std::string copy = text;
    EXPECT_VESK_FAILURE(veskl::Duration2Long(&copy), veskl::VeskMessage::GenParameterError,
                        "Wrong Duration format " + text)
        << "accepted: [" << text << "]";
  }
  EXPECT_EQ(sizeof(bad) / sizeof(bad[0]), log.textsStartingWith("vesk:[SEVERE]").size());
}

TEST(Duration2Long, NullPointerFails) {
  EXPECT_VESK_FAILURE(veskl::Duration2Long(nullptr), veskl::VeskMessage::GenParameterError, "NULL pointer passed in");
}

TEST(Long2Duration, WritesSecondsAndReadsBack) {
  struct Case {
    long seconds;
    std::string text;
  } cases[] = {{0, "PT0S"}, {3600, "PT3600S"}, {-60, "-PT60S"}, {90, "PT90S"}, {-5, "-PT5S"}};
  for (const Case& c : cases) {
    std::string text = veskl::Long2Duration(c.seconds);
    EXPECT_EQ(c.text, text);
    EXPECT_EQ(c.seconds, veskl::Duration2Long(&text));
  }
}

TEST(NumberTexts, LongsAndDoubles) {
  EXPECT_EQ("-1234", veskl::convertLongtoString(-1234));
  EXPECT_EQ("0", veskl::convertLongtoString(0));
  EXPECT_EQ("9223372036854775807", veskl::convertLongtoString(9223372036854775807L));
  struct Case {
    std::string text;
    double value;
  } cases[] = {{" 2.5abc", 2.5}, {"abc", 0}, {"", 0}, {"-1e3x", -1000}, {"\t7", 7}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.value, veskl::convertStringtoDouble(c.text)) << c.text;
}

class TimeZone : public ::testing::Test {
 protected:
  void TearDown() override {
    zone_.reset();
    tzset();
  }
  void use(const char* zone) {
    zone_.reset();
    zone_ = std::make_unique<ScopedEnv>("TZ", zone);
    tzset();
  }

 private:
  std::unique_ptr<ScopedEnv> zone_;
};

TEST_F(TimeZone, TimeTextsAreUtcInEveryZone) {
  for (const char* zone : {"UTC", "Asia/Kolkata", "America/New_York", "Pacific/Kiritimati", "Etc/GMT+12"}) {
    use(zone);
    EXPECT_EQ("1970-01-01T00:00:00.000Z", veskl::convertTimetoString(0)) << zone;
    EXPECT_EQ(1330837567, veskl::ConvertStringtoTime("2012-03-04T05:06:07.000Z")) << zone;
    EXPECT_EQ("2012-03-04T05:06:07.000Z", veskl::convertTimetoString(1330837567)) << zone;
    // July: a zone with summer time must not shift it.
    EXPECT_EQ(1341385567, veskl::ConvertStringtoTime("2012-07-04T07:06:07.000Z")) << zone;
  }
  EXPECT_EQ("2013-01-01T00:00:00.000Z",
            veskl::convertTimetoString(veskl::ConvertStringtoTime("2012-13-01T00:00:00.000Z")));
  EXPECT_EQ("1969-12-31T23:59:59.000Z", veskl::convertTimetoString(-1));
}

TEST(TimeTexts, YearsAtTheEdgeOfTheIntRange) {
  // The year no longer fits an int although its tm_year does.
  EXPECT_EQ("2147484000-01-01T00:00:00.000Z", veskl::convertTimetoString(67767987341548800L));
  // A year without a tm_year is unrepresentable.
  EXPECT_EQ(-1, veskl::ConvertStringtoTime("-2147483648-01-01T00:00:00.000Z"));
}

TEST_F(TimeZone, CurrentTimeIsAUtcText) {
  const long before = std::time(nullptr);
  const std::string text = veskl::getDateTime();
  const long after = std::time(nullptr);
  ASSERT_EQ(24u, text.size()) << text;
  const long parsed = veskl::ConvertStringtoTime(text);
  EXPECT_GE(parsed, before);
  EXPECT_LE(parsed, after);
}

TEST_F(TimeZone, OffsetIsMinutesEastFromTheZoneRules) {
  struct Case {
    const char* zone;
    int minutes;
    int summerMinutes;  // the offset while summer time is in force
  } cases[] = {
      {"UTC", 0, 0},
      {"Asia/Kolkata", 330, 330},
      {"America/New_York", -300, -240},
      {"Pacific/Kiritimati", 840, 840},
      {"Etc/GMT+12", 720, 720},  // -12 hours reads as 720
      {"Etc/GMT-12", 720, 720},
      {"Etc/GMT-13", 780, 780},
      {"Etc/GMT+11", -660, -660},
  };
  for (const Case& c : cases) {
    use(c.zone);
    const int minutes = veskl::getCurrentTimeZone();
    EXPECT_TRUE(minutes == c.minutes || minutes == c.summerMinutes) << c.zone << " gave " << minutes;
  }
}

// Each thread breaks down its own times; shared static storage would mix the texts up.
TEST(TimeTextsConcurrently, ThreadsKeepTheirOwnResults) {
  // The C library reads the zone rules once, under a lock of its own that the race detector
  // cannot see; read them before the threads start.
  tzset();
  std::vector<std::thread> threads;
  std::vector<int> mismatches(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &mismatches] {
      for (int i = 0; i < 2000; ++i) {
        const long time = 86400L * 365 * t + i;
        if (veskl::ConvertStringtoTime(veskl::convertTimetoString(time)) != time) ++mismatches[t];
        veskl::getCurrentTimeZone();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(0, mismatches[t]) << "thread " << t;
}

}  // namespace
