// Duration and time texts: any text is read without harm; a duration's seconds written as a
// duration read back equal, and so does a time written as a time text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "cmn/VeskException.h"
#include "cmn/VeskTime.h"

namespace {

constexpr long LARGEST_DURATION_NUMBER = 2147483647L;
// About three million years either side: the years stay within an int.
constexpr long FARTHEST_TIME = 100000000000000L;

void checkDuration(std::string text) {
  long seconds = 0;
  try {
    seconds = veskl::Duration2Long(&text);
  } catch (const veskl::VeskException&) {
    return;
  }
  if (seconds < -LARGEST_DURATION_NUMBER || seconds > LARGEST_DURATION_NUMBER) return;
  std::string written = veskl::Long2Duration(seconds);
  if (veskl::Duration2Long(&written) != seconds) std::abort();
}

void checkTime(const std::string& text) {
  const long time = veskl::ConvertStringtoTime(text);
  if (time == -1 || time < -FARTHEST_TIME || time > FARTHEST_TIME) return;
  const std::string written = veskl::convertTimetoString(time);
  if (written.empty() || veskl::ConvertStringtoTime(written) != time) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesktest::dropTraceLines();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkDuration(text);
  checkTime(text);
  (void)veskl::convertStringtoDouble(text);
  return 0;
}
