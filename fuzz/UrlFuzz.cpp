// Any text either fails as a URL or parses into one whose text form parses again. The text
// form is canonical after one pass: it drops an empty query's "?" and the parse trims blanks
// that the first text had inside (a host "loc " before "?"), so from the second pass on the
// text form parses back equal.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "cmn/VeskException.h"
#include "conn/URL.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesktest::dropTraceLines();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  veskl::URL url;
  try {
    url = veskl::URL(text);
  } catch (const veskl::VeskException&) {
    return 0;
  }
  const veskl::URL again(url.toString());
  if (veskl::URL(again.toString()) != again) std::abort();
  (void)url.getFile();
  return 0;
}
