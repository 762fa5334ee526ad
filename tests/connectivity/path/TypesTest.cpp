#include <gtest/gtest.h>

#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "common/LogCapture.h"
#include "conn/PathType.h"
#include "conn/SecurityType.h"

using veskl::PathType;
using veskl::SecurityType;

namespace {

// Runs during the load-time initialisation of this program, before main.
struct LoadTimeReader {
  bool pathTypesFound = false;
  bool securityTypesAreInstances = false;

  LoadTimeReader() {
    try {
      pathTypesFound = PathType::fromValue("DirectLANConnect") == PathType::DirectLANConnect_ &&
                       PathType::fromValue("CustomerSuppliedHTTPProxy") == PathType::CustomerSuppliedHTTPProxy_ &&
                       PathType::fromValue("SPScopedHTTPProxy") == PathType::SPScopedHTTPProxy_;
      securityTypesAreInstances = SecurityType::fromValue("SSL") == &SecurityType::SSL &&
                                  SecurityType::fromValue("SecurityNone") == &SecurityType::SECURITY_NONE &&
                                  SecurityType::fromValue("ApplSpecific") == &SecurityType::APPL_SPECIFIC;
    } catch (...) {
    }
  }
};

const LoadTimeReader loadTimeReader;

}  // namespace

TEST(Types, RegistriesAreFilledBeforeMain) {
  EXPECT_TRUE(loadTimeReader.pathTypesFound);
  EXPECT_TRUE(loadTimeReader.securityTypesAreInstances);
}

TEST(Types, PathTypeValuesAndLookups) {
  EXPECT_EQ(PathType::DirectLANConnect_.getValue(), "DirectLANConnect");
  EXPECT_EQ(PathType::CustomerSuppliedHTTPProxy_.getValue(), "CustomerSuppliedHTTPProxy");
  EXPECT_EQ(PathType::SPScopedHTTPProxy_.getValue(), "SPScopedHTTPProxy");
  EXPECT_TRUE(PathType::fromString("SPScopedHTTPProxy") == PathType::SPScopedHTTPProxy_);

  vesktest::LogCapture log(4);
  for (const char* unknown : {"directlanconnect", "DirectLANConnect ", ""}) {
    try {
      PathType::fromValue(unknown);
      ADD_FAILURE() << unknown;
    } catch (veskl::VeskException& e) {
      EXPECT_TRUE(e.containsErrorId(veskl::VeskMessage::GenParameterError));
      EXPECT_EQ(e.getVeskMessage().getText(), veskl::VeskMessage::getString(veskl::VeskMessage::GenParameterError));
    }
  }
  EXPECT_TRUE(log.texts().empty());
}

TEST(Types, PathTypeComparesTextsExactly) {
  const PathType scoped("SPScopedHTTPProxy");
  const PathType padded("SPScopedHTTPProxy ");
  EXPECT_TRUE(scoped == PathType::SPScopedHTTPProxy_);
  EXPECT_FALSE(padded == PathType::SPScopedHTTPProxy_);
  EXPECT_TRUE(padded != PathType::SPScopedHTTPProxy_);
  EXPECT_FALSE(scoped != PathType::SPScopedHTTPProxy_);
  // A value built at run time is not registered; its whole text counts, a NUL byte too.
  const PathType runtime("Carrier pigeon");
  EXPECT_THROW(PathType::fromValue("Carrier pigeon"), veskl::VeskException);
  const std::string withNul("Direct\0LAN", 10);
  const PathType a(withNul);
  EXPECT_EQ(a.getValue(), withNul);
  EXPECT_TRUE(a == PathType(withNul));
  EXPECT_TRUE(a != PathType("Direct"));
  const PathType copy = runtime;
  EXPECT_EQ(copy.getValue(), "Carrier pigeon");
  EXPECT_EQ(veskl::SecurityType(withNul).getValue(), withNul);
}

TEST(Types, SecurityTypeLookupGivesTheInstance) {
  EXPECT_EQ(SecurityType::fromString("SSL"), &SecurityType::SSL);
  EXPECT_EQ(SecurityType::SSL.toString(), "SSL");
  EXPECT_EQ(SecurityType::SSL.getValue(), "SSL");
  EXPECT_EQ(SecurityType::SECURITY_NONE.getValue(), "SecurityNone");
  EXPECT_EQ(SecurityType::APPL_SPECIFIC.getValue(), "ApplSpecific");
  EXPECT_EQ(SecurityType::CLASS, "veskl::SecurityType");
}

TEST(Types, UnknownSecurityTypeIsTracedAndThrown) {
  vesktest::LogCapture log(4);
  try {
    SecurityType::fromString("ssl");
    FAIL();
  } catch (veskl::VeskException& e) {
    EXPECT_TRUE(e.containsErrorId(veskl::VeskMessage::GenParameterError));
    EXPECT_EQ(e.getVeskMessage().getText(), "value is ssl");
    EXPECT_EQ(log.texts(),
              std::vector<std::string>{"vesk:[SEVERE] msg:Unrecognized SecurityTypevalue. exception:" + e.toString()});
  }
}
