// The host's definitions of what it supplies to the library.
#include <arpa/inet.h>

#include <cstdio>
#include <mutex>

#include "Holmrak/Log.h"
#include "HostProcess.h"

char g_TraceLogFile[1024] = {};

bool IsIPAddr(const char* text) {
  unsigned char address[sizeof(in6_addr)];
  return text != nullptr && (inet_pton(AF_INET, text, address) == 1 || inet_pton(AF_INET6, text, address) == 1);
}

namespace Holmrak {
namespace {

std::mutex recordsMutex;
std::vector<std::string>& records() {
  static std::vector<std::string> kept;
  return kept;
}

}  // namespace

Log::Log(unsigned int level, const char* file, int line) : sequence_(0), stream_(), line_(line), level_(level) {
  std::snprintf(origin_, sizeof origin_, "%s", file != nullptr ? file : "");
}

Log::~Log() {
  std::lock_guard<std::mutex> hold(recordsMutex);
  sequence_ = records().size();
  records().push_back(std::to_string(level_) + " " + origin_ + ":" + std::to_string(line_) + " " + stream_.str());
}

unsigned int Log::GetMinLogLevel() { return 4; }

std::vector<std::string> Log::Records() {
  std::lock_guard<std::mutex> hold(recordsMutex);
  return records();
}

}  // namespace Holmrak
