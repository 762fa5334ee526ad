#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <regex>
#include <string>

#include "cmn/IntelSystemContext.h"
#include "cmn/SystemContextException.h"
#include "foundation/syscontext/Fixtures.h"

namespace {

using veskl::SystemContextException;

using vesktest::outcome;

// The base with nothing overridden but the one open operation; exposes the shared rules.
class BareContext : public veskl::SystemContext {
 public:
  BareContext() : SystemContext(veskl::Properties()) {}
  std::string getLocalDateTime() override { return localDateTimeText(); }
  using SystemContext::architectureOf;
  using SystemContext::dateTimeText;
};

// A property-based context whose system properties the test gives.
class PropsContext : public veskl::IntelSystemContext {
 public:
  using Values = std::map<std::string, std::string>;
  explicit PropsContext(const Values& values) : IntelSystemContext(veskl::Properties()) {
    for (const auto& [key, value] : values) systemProps_.setProperty(key, value);
  }
  std::string getLocalDateTime() override { return ""; }
  std::string getExecCommandString() override { return ""; }
  void retrieveProperties() override {}
};

TEST(SystemContextDefaults, UnsupportedOperationsNameThemselves) {
  BareContext context;
  struct Case {
    const char* name;
    std::function<std::string()> call;
  };
  const Case cases[] = {
      {"getMachineType", [&] { return context.getMachineType(); }},
      {"getManufacturer", [&] { return context.getManufacturer(); }},
      {"getModelNumber", [&] { return context.getModelNumber(); }},
      {"getSerialNumber", [&] { return context.getSerialNumber(); }},
      {"getPartitionId", [&] { return context.getPartitionId(); }},
      {"getSystemUUID", [&] { return context.getSystemUUID(); }},
      {"getStateOrProvince", [&] { return context.getStateOrProvince(); }},
      {"getPrimaryOwnerName", [&] { return context.getPrimaryOwnerName(); }},
      {"getPrimaryOwnerContact", [&] { return context.getPrimaryOwnerContact(); }},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(c.call), std::string("Method ") + c.name + " not supported by class SystemContext.");
}

TEST(SystemContextDefaults, OperatingSystemAndValueFailures) {
  BareContext context;
  EXPECT_EQ(context.getOperatingSystemType(), "XLINUX");
  EXPECT_EQ(veskl::SystemContext::getOperatingSystem(), "XLINUX");
  EXPECT_EQ(outcome([&] { return context.getOperatingSystemVersion(); }), "Cannot retrieve value for Version.");
  EXPECT_EQ(outcome([&] { return std::to_string(context.getSystemArchitecture()); }),
            "Cannot retrieve value for SystemArchitecture.");
  EXPECT_SYSTEM_CONTEXT_FAILURE(context.getSystemArchitecture(), "SystemContext.ValueNotFound", testing::_);
  EXPECT_FALSE(context.getSystemName().empty());
  EXPECT_FALSE(context.getIpAddress().empty());
}

TEST(SystemContextRules, ArchitectureCodes) {
  struct Case {
    const char* machine;
    int code;  // -1: fails
  };
  const Case cases[] = {{"x86_64", 0}, {"i686", 0},  {"i386", 0},     {"ppc64le", 1}, {"ppc64", 1},
                        {"POWER9", 1}, {"s390x", 2}, {"aarch64", -1}, {"", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    if (c.code >= 0) {
      EXPECT_EQ(BareContext::architectureOf(c.machine, ""), c.code);
    } else {
      EXPECT_EQ(outcome([&] { return std::to_string(BareContext::architectureOf(c.machine, "PLinuxSystemContext")); }),
                "Cannot retrieve value for SystemArchitecture.");
    }
  }
}

TEST(PropertyContext, VersionRule) {
  struct Case {
    const char* release;
    const char* version;
  };
  const Case cases[] = {
      {"2.6.32-71.el6.x86_64", "2.6.32"}, {"3.10.0-1160.el7", "3.10.0"}, {"5.4", "5.4.0"}, {"2.6.32", "2.6.32"},
      {"4.18-305.el8", "4.18-305"},       {"4.18-305", "4.18-305"},      {"5-1", "5-1.0"}, {"6", "6"}};
  for (const Case& c : cases)
    EXPECT_EQ(PropsContext(PropsContext::Values{{"OperatingSystemVersion", c.release}}).getOperatingSystemVersion(),
              c.version)
        << c.release;
}

TEST(PropertyContext, ProductGivesTypeAndModel) {
  struct Case {
    const char* product;
    const char* type;  // the failure text when the type fails
    const char* model;
  };
  const Case cases[] = {
      {"Rack Server -[1234AB5]-", "1234", "AB5"},
      {"  1234AB5 ", "1234", "AB5"},
      {"Box -[1234AB5", "1234", "AB5"},
      {"-[1234AB5]-", "MachineType does not exist", "-[1234AB5]-"},
      {"]- Box -[1234AB5]-", "MachineType does not exist", "]- Box -[1234AB5]-"},
      {"12 4AB5", "MachineType does not exist", "12 4AB5"},
      {"Tower -[12345678]-", "MachineType does not exist", "12345678"},
      {"Tower -[]-", "MachineType does not exist", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    PropsContext context(PropsContext::Values{{"SystemProduct", c.product}});
    EXPECT_EQ(outcome([&] { return context.getMachineType(); }), c.type);
    EXPECT_EQ(context.getModelNumber(), c.model);
  }
}

TEST(PropertyContext, MissingOrEmptyValuesFailWithTheirKey) {
  PropsContext context(PropsContext::Values{{"SystemManufacturer", ""}, {"SystemProduct", " \t "}});
  EXPECT_EQ(outcome([&] { return context.getManufacturer(); }), "Cannot retrieve value for SystemManufacturer.");
  EXPECT_EQ(outcome([&] { return context.getSerialNumber(); }), "Cannot retrieve value for SystemSerialNumber.");
  EXPECT_EQ(outcome([&] { return context.getSystemUUID(); }), "Cannot retrieve value for SystemUUID.");
  EXPECT_EQ(outcome([&] { return context.getOperatingSystemType(); }),
            "Cannot retrieve value for OperatingSystemType.");
  EXPECT_EQ(outcome([&] { return context.getOperatingSystemVersion(); }),
            "Cannot retrieve value for OperatingSystemVersion.");
  EXPECT_EQ(context.getSystemProduct(), "");
  PropsContext noProduct(PropsContext::Values{});
  EXPECT_EQ(outcome([&] { return noProduct.getMachineType(); }), "Cannot retrieve value for MachintType.");
  EXPECT_EQ(outcome([&] { return noProduct.getModelNumber(); }), "Cannot retrieve value for ModelNumber.");
}

TEST(PropertyContext, ValuesAsGiven) {
  PropsContext context(PropsContext::Values{{"SystemUUID", "Ab-CD-9F"},
                                            {"SystemManufacturer", "Dravik Corp"},
                                            {"SystemSerialNumber", "SN 42"},
                                            {"OperatingSystemType", "Linux"}});
  EXPECT_EQ(context.getSystemUUID(), "ab-cd-9f");
  EXPECT_EQ(context.getManufacturer(), "Dravik Corp");
  EXPECT_EQ(context.getSerialNumber(), "SN 42");
  EXPECT_EQ(context.getOperatingSystemType(), "Linux");
  EXPECT_EQ(outcome([&] { return context.getPartitionId(); }),
            "Method getPartitionId not supported by class SystemContext.");
}

TEST(PropertyContext, EndsWith) {
  EXPECT_TRUE(veskl::IntelSystemContext::endsWith("/var/data", "data"));
  EXPECT_TRUE(veskl::IntelSystemContext::endsWith("abc", ""));
  EXPECT_FALSE(veskl::IntelSystemContext::endsWith("ta", "data"));
  EXPECT_FALSE(veskl::IntelSystemContext::endsWith("/var/Data", "data"));
}

// The expected text from the standard (not reentrant) functions, in a single-threaded test.
std::string standardDateTime() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  std::string text = std::asctime(local);
  const size_t blank = text.rfind(' ');
  return text.substr(0, blank + 1) + local->tm_zone + text.substr(blank);
}

TEST(LocalDateTime, FixedTimesPadTheDayAndPutTheZoneBeforeTheYear) {
  struct Case {
    int year, month, day, weekday, hour, minute, second;
    const char* zone;
    const char* text;
  };
  const Case cases[] = {
      {2010, 5, 3, 4, 9, 5, 1, "CEST", "Thu Jun  3 09:05:01 CEST 2010\n"},
      {1993, 5, 30, 3, 21, 49, 8, "CEST", "Wed Jun 30 21:49:08 CEST 1993\n"},
      {2023, 0, 1, 0, 0, 0, 0, "UTC", "Sun Jan  1 00:00:00 UTC 2023\n"},
      {1999, 11, 31, 5, 23, 59, 59, "EST", "Fri Dec 31 23:59:59 EST 1999\n"},
  };
  for (const Case& c : cases) {
    std::tm local{};
    local.tm_year = c.year - 1900;
    local.tm_mon = c.month;
    local.tm_mday = c.day;
    local.tm_wday = c.weekday;
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    local.tm_sec = c.second;
    local.tm_zone = c.zone;
    EXPECT_EQ(BareContext::dateTimeText(local), c.text);
  }
}

TEST(LocalDateTime, AsctimeFormWithTheZoneBeforeTheYear) {
  struct Case {
    const char* tz;
    const char* zonePattern;
  };
  const Case cases[] = {{"UTC", "UTC"}, {"Europe/Berlin", "CES?T"}, {"America/New_York", "E[SD]T"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    setenv("TZ", c.tz, 1);
    BareContext context;
    std::string text;
    std::string expected;
    for (int attempt = 0; attempt < 3 && (text.empty() || text != expected); ++attempt) {
      expected = standardDateTime();
      text = context.getLocalDateTime();
    }
    EXPECT_EQ(text, expected);
    const std::regex form(std::string("[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} ") +
                          c.zonePattern + " [0-9]{4}\n");
    EXPECT_TRUE(std::regex_match(text, form)) << text;
  }
  unsetenv("TZ");
}

}  // namespace
