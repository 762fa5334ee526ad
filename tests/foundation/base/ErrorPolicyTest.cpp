// The error policy: which exceptions are mapped, which pass, which become trace lines, and
// that the lines name the caller's source file.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "cmn/internal/ErrorPolicy.h"
#include "common/LogCapture.h"
#include "common/VeskFailure.h"

namespace {

using veskl::TraceLevel;
using veskl::VeskException;
using veskl::VeskMessage;

const std::string CLS = "veskl::Area";
const std::string METHOD = "run()";

void throwForeign() { throw std::runtime_error("foreign"); }
void throwOwn() { throw VeskException(VeskMessage::CmnConfigFileLocked, std::string("own")); }

TEST(ErrorPolicy, ForeignExceptionsBecomeTheAreasIdWithOneSevereLine) {
  vesktest::LogCapture log(1);
  EXPECT_VESK_FAILURE(veskl::mapForeignExceptions(CLS, METHOD, VeskMessage::GenOperationFailed, "mapped", throwForeign),
                      VeskMessage::GenOperationFailed, "mapped");
  EXPECT_EQ(log.texts(), std::vector<std::string>{"vesk:[SEVERE] exception:Gen.OperationFailed: mapped"});
  log.clear();
  EXPECT_VESK_FAILURE(veskl::mapForeignExceptions(CLS, METHOD, VeskMessage::GenOperationFailed, "mapped", throwOwn),
                      VeskMessage::CmnConfigFileLocked, "own");
  EXPECT_TRUE(log.texts().empty());
  EXPECT_EQ(veskl::mapForeignExceptions(CLS, METHOD, VeskMessage::GenOperationFailed, "mapped", [] { return 7; }), 7);
}

TEST(ErrorPolicy, OnFailureRunsOnceForEveryKindOfException) {
  int runs = 0;
  const auto count = [&] { ++runs; };
  EXPECT_ANY_THROW(veskl::mapForeignExceptions(CLS, METHOD, VeskMessage::GenInternalError, "x", throwForeign, count));
  EXPECT_ANY_THROW(veskl::mapForeignExceptions(CLS, METHOD, VeskMessage::GenInternalError, "x", throwOwn, count));
  veskl::mapForeignExceptions(CLS, METHOD, VeskMessage::GenInternalError, "x", [] {}, count);
  EXPECT_EQ(runs, 2);
}

TEST(ErrorPolicy, UntracedAndAllExceptionVariants) {
  vesktest::LogCapture log(1);
  EXPECT_VESK_FAILURE(veskl::mapForeignExceptionsUntraced(VeskMessage::GenParameterError, "quiet", throwForeign),
                      VeskMessage::GenParameterError, "quiet");
  EXPECT_TRUE(log.texts().empty());
  EXPECT_VESK_FAILURE(veskl::mapAllExceptions(CLS, METHOD, VeskMessage::GenOperationFailed, "all", throwOwn),
                      VeskMessage::GenOperationFailed, "all");
  EXPECT_EQ(log.texts().size(), 1u);
}

TEST(ErrorPolicy, TracedFailuresGoNoFurtherAndNameTheCallersFile) {
  vesktest::LogCapture log(4);
  EXPECT_FALSE(veskl::traceFailures(TraceLevel::WARNING, CLS, METHOD, "went on", throwOwn));
  EXPECT_FALSE(veskl::traceFailures(TraceLevel::WARNING, CLS, METHOD, "went on", throwForeign));
  EXPECT_TRUE(veskl::traceFailures(TraceLevel::WARNING, CLS, METHOD, "went on", [] {}));
  EXPECT_FALSE(veskl::traceVeskFailures(TraceLevel::SEVERE, CLS, METHOD, "own only", throwOwn));
  EXPECT_THROW(veskl::traceVeskFailures(TraceLevel::SEVERE, CLS, METHOD, "own only", throwForeign), std::runtime_error);
  const auto records = log.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].text, "vesk:[WARNING] msg:went on exception:Cmn.ConfigFileLocked: own");
  EXPECT_EQ(records[1].text, "vesk:[WARNING] msg:went on");
  EXPECT_EQ(records[2].text, "vesk:[SEVERE] msg:own only exception:Cmn.ConfigFileLocked: own");
  for (const auto& record : records) EXPECT_EQ(record.file, "tests/foundation/base/ErrorPolicyTest.cpp");
}

TEST(ErrorPolicy, TracedAndRethrownFailuresKeepTheirIdentity) {
  vesktest::LogCapture log(1);
  EXPECT_VESK_FAILURE(veskl::traceVeskFailuresAndRethrow(TraceLevel::SEVERE, CLS, METHOD, "passing", throwOwn),
                      VeskMessage::CmnConfigFileLocked, "own");
  EXPECT_THROW(veskl::traceVeskFailuresAndRethrow(TraceLevel::SEVERE, CLS, METHOD, "passing", throwForeign),
               std::runtime_error);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"vesk:[SEVERE] msg:passing exception:Cmn.ConfigFileLocked: own"});
}

TEST(ErrorPolicy, TracedOwnFailuresPassAndForeignOnesAreMapped) {
  vesktest::LogCapture log(1);
  EXPECT_VESK_FAILURE(
      veskl::traceAndMapForeignExceptions(CLS, METHOD, VeskMessage::GenOperationFailed, "mapped", throwOwn),
      VeskMessage::CmnConfigFileLocked, "own");
  EXPECT_VESK_FAILURE(
      veskl::traceAndMapForeignExceptions(CLS, METHOD, VeskMessage::GenOperationFailed, "mapped", throwForeign),
      VeskMessage::GenOperationFailed, "mapped");
  EXPECT_EQ(veskl::traceAndMapForeignExceptions(CLS, METHOD, VeskMessage::GenOperationFailed, "x", [] { return 7; }),
            7);
  const auto records = log.records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].text, "vesk:[SEVERE] exception:Cmn.ConfigFileLocked: own");
  EXPECT_EQ(records[0].file, "tests/foundation/base/ErrorPolicyTest.cpp");
  EXPECT_EQ(records[1].text, "vesk:[SEVERE] exception:Gen.OperationFailed: mapped");
}

}  // namespace
