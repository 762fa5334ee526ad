#include "common/LogCapture.h"

namespace vesktest {

LogCapture::LogCapture(unsigned int threshold) : previousThreshold_(Holmrak::Log::GetMinLogLevel()) {
  Holmrak::Log::SetMinLogLevel(threshold);
  Holmrak::Log::SetSink([this](const Holmrak::Log::Record& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    records_.push_back(record);
  });
}

LogCapture::~LogCapture() {
  Holmrak::Log::SetSink(nullptr);
  Holmrak::Log::SetMinLogLevel(previousThreshold_);
}

std::vector<Holmrak::Log::Record> LogCapture::records() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return records_;
}

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> result;
  for (const auto& record : records()) result.push_back(record.text);
  return result;
}

std::vector<std::string> LogCapture::textsStartingWith(const std::string& prefix) const {
  std::vector<std::string> result;
  for (const auto& record : records())
    if (record.text.rfind(prefix, 0) == 0) result.push_back(record.text);
  return result;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> hold(mutex_);
  records_.clear();
}

}  // namespace vesktest
