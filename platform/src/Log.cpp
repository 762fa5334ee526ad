#include "Holmrak/Log.h"

#include <atomic>
#include <iostream>
#include <mutex>
#include <utility>

namespace Holmrak {
namespace {

std::atomic<unsigned int> minLogLevel{4};
std::mutex sinkMutex;
Log::Sink& sink() {
  static Log::Sink instance;
  return instance;
}

}  // namespace

Log::Log(unsigned int level, const char* file, int line) : level_(level), file_(file ? file : ""), line_(line) {}

Log::~Log() {
  Record record{level_, file_, line_, stream_.str()};
  std::lock_guard<std::mutex> hold(sinkMutex);
  if (sink()) {
    sink()(record);
    return;
  }
  std::cerr << record.level << ' ' << record.file << ':' << record.line << ' ' << record.text << '\n';
}

unsigned int Log::GetMinLogLevel() { return minLogLevel.load(); }

void Log::SetMinLogLevel(unsigned int level) { minLogLevel.store(level); }

void Log::SetSink(Sink newSink) {
  std::lock_guard<std::mutex> hold(sinkMutex);
  sink() = std::move(newSink);
}

}  // namespace Holmrak
