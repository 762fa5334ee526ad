// The trace dumps of the service cost nothing at a level the host's threshold filters: their
// text is never built, which an allocation count shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AllocationCount.h"
#include "cmn/Service.h"
#include "cmn/VeskCopy.h"
#include "common/LogCapture.h"

using veskl::Service;

namespace {

std::string* text(const std::string& value) { return new std::string(value); }

// A dump whose level the threshold filters allocates nothing: its text is never built.
TEST(TraceDump, NothingIsBuiltForFilteredLevels) {
  protocolProfile__ProfileContent content;
  protocol__Header header;
  header.reciprocity = {protocol__Reciprocity__both, protocol__Reciprocity__response};
  protocol__Fault fault;
  fault.subcode = text("a subcode long enough to leave the small-string buffer");
  const std::string label = "a label long enough to leave the small-string buffer";
  const std::string className = "a class name long enough to leave the small-string buffer";
  const std::string method = "a method name long enough to leave the small-string buffer";
  struct Case {
    unsigned int threshold;
    long copies;  // of the long texts above, made for the by-value arguments
    std::function<void()> dump;
  } cases[] = {
      {3, 1, [&] { Service::traceProfileContent(label, &content); }},
      {3, 1, [&] { Service::traceHeader(label, &header); }},
      {0, 3, [&] { Service::traceFault(className, method, label, &fault); }},
  };
  for (const Case& c : cases) {
    vesktest::LogCapture log(c.threshold);
    c.dump();  // the first call makes its function-local names
    const long before = vesktest::allocationsOfThisThread();
    c.dump();
    EXPECT_EQ(vesktest::allocationsOfThisThread() - before, c.copies) << c.threshold;
    EXPECT_TRUE(log.texts().empty());
  }
  veskl::veskDestroy(fault.subcode);
  fault.subcode = nullptr;
}

}  // namespace
