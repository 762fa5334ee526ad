// Any text of hex digits (and others) converts within its buffer of strlen / 2 + 1 bytes, and
// a text of hex digit pairs gives the bytes they spell.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cmn/VeskSoapUtil.h"

namespace {

int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesktest::dropTraceLines();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string hex(reinterpret_cast<const char*>(data), size);
  const std::size_t length = std::strlen(hex.c_str());
  std::vector<unsigned char> out(length / 2 + 1);
  const int count = veskl::convertHexStringToByteArray(hex.c_str(), out.data());
  if (count != static_cast<int>(length / 2)) std::abort();
  for (std::size_t i = 0; i + 1 < length; i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high >= 0 && low >= 0 && out[i / 2] != high * 16 + low) std::abort();
  }
  return 0;
}
