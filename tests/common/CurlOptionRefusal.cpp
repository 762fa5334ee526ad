#include "common/CurlOptionRefusal.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>

namespace {

constexpr int NONE = -1;
std::atomic<int> refusedOption{NONE};
std::atomic<int> refusal{CURLE_OK};
std::atomic<int> partNameRefusal{CURLE_OK};

using Setopt = CURLcode (*)(CURL*, CURLoption, ...);
using MimeName = CURLcode (*)(curl_mimepart*, const char*);

template <typename Function>
Function libcurlFunction(const char* name) {
  const Function next = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
  if (next == nullptr) std::abort();
  return next;
}

Setopt libcurlSetopt() {
  static const Setopt next = libcurlFunction<Setopt>("curl_easy_setopt");
  return next;
}

}  // namespace

// The name in parentheses, so that libcurl's type-checking macro leaves the definition alone.
// Every option value is one machine word (a long, a pointer or a curl_off_t) on the 64-bit
// targets the tests run on, so one word is passed on.
extern "C" CURLcode(curl_easy_setopt)(CURL* handle, CURLoption option, ...) {
  va_list arguments;
  va_start(arguments, option);
  void* value = va_arg(arguments, void*);
  va_end(arguments);
  if (static_cast<int>(option) == refusedOption.load()) return static_cast<CURLcode>(refusal.load());
  return libcurlSetopt()(handle, option, value);
}

extern "C" CURLcode curl_mime_name(curl_mimepart* part, const char* name) {
  static const MimeName next = libcurlFunction<MimeName>("curl_mime_name");
  if (partNameRefusal.load() != CURLE_OK) return static_cast<CURLcode>(partNameRefusal.load());
  return next(part, name);
}

namespace vesktest {

static_assert(sizeof(void*) == sizeof(long) && sizeof(void*) == sizeof(curl_off_t), "one word an option value");

CurlOptionRefusal::CurlOptionRefusal(CURLoption option, CURLcode result) {
  refusal = result;
  refusedOption = static_cast<int>(option);
}

CurlOptionRefusal::~CurlOptionRefusal() { refusedOption = NONE; }

CurlPartNameRefusal::CurlPartNameRefusal(CURLcode result) { partNameRefusal = result; }

CurlPartNameRefusal::~CurlPartNameRefusal() { partNameRefusal = CURLE_OK; }

}  // namespace vesktest
