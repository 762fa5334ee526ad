// Any bytes encode and decode back to themselves; any text decodes without harm, and what it
// decodes to encodes and decodes back to the same bytes.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cmn/VeskSoapUtil.h"

namespace {

std::vector<unsigned char> decoded(const std::string& text) {
  const int length = static_cast<int>(text.size());
  // Three bytes for each full group of four characters, plus three for a partial group at the end:
  // 5 characters give 5 / 4 * 3 + 3 = 6 bytes.
  std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
  const int count = veskl::decodeBase64(text.c_str(), length, out.data());
  if (count < 0 || static_cast<std::size_t>(count) > out.size()) std::abort();
  out.resize(static_cast<std::size_t>(count));
  return out;
}

std::string encoded(const unsigned char* data, std::size_t size) {
  const int length = static_cast<int>(size);
  // The call with a null output only asks for the size, which counts the closing NUL; the second
  // call must report the same number, and the NUL is cut off before returning.
  const int needed = veskl::encodeBase64(data, length, nullptr);
  std::string out(static_cast<std::size_t>(needed), '\0');
  if (veskl::encodeBase64(data, length, out.data()) != needed || out.back() != '\0') std::abort();
  out.pop_back();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesktest::dropTraceLines();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::string text = encoded(data, size);
  if (!text.empty() && decoded(text) != std::vector<unsigned char>(data, data + size)) std::abort();
  // Here the input is taken as the text, which need not be valid Base64, so the round trip
  // compares the decoded bytes and not the text.
  const std::vector<unsigned char> bytes = decoded(std::string(reinterpret_cast<const char*>(data), size));
  if (!bytes.empty() && decoded(encoded(bytes.data(), bytes.size())) != bytes) std::abort();
  return 0;
}
