#include "foundation/http/CurlOptionRefusal.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>

namespace {

constexpr int NONE = -1;
std::atomic<int> refusedOption{NONE};
std::atomic<int> refusal{CURLE_OK};

using Setopt = CURLcode (*)(CURL*, CURLoption, ...);

Setopt libcurlSetopt() {
  static const Setopt next = reinterpret_cast<Setopt>(dlsym(RTLD_NEXT, "curl_easy_setopt"));
  if (next == nullptr) std::abort();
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

namespace vesktest {

static_assert(sizeof(void*) == sizeof(long) && sizeof(void*) == sizeof(curl_off_t), "one word an option value");

CurlOptionRefusal::CurlOptionRefusal(CURLoption option, CURLcode result) {
  refusal = result;
  refusedOption = static_cast<int>(option);
}

CurlOptionRefusal::~CurlOptionRefusal() { refusedOption = NONE; }

}  // namespace vesktest
