/*
 * Installs a log sink that stores each record together with the id of the thread that wrote it,
 * all under one mutex. Readers take the same lock, so they may run while other threads still log.
 * The sink and the threshold belong to the whole logger, and the destructor puts the threshold
 * back.
 */
#include "common/LogCapture.h"

namespace vesktest {

LogCapture::LogCapture(unsigned int threshold) : previousThreshold_(Holmrak::Log::GetMinLogLevel()) {
  Holmrak::Log::SetMinLogLevel(threshold);
  Holmrak::Log::SetSink([this](const Holmrak::Log::Record& record) {
    std::lock_guard<std::mutex> hold(mutex_);
    records_.push_back(record);
    writers_.push_back(std::this_thread::get_id());
  });
}

LogCapture::~LogCapture() {
  // The sink holds this object's address, so it is removed before the members it writes to are
  // destroyed.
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

std::set<std::thread::id> LogCapture::threadsWriting(const std::string& prefix) const {
  // Matching text to writer needs both vectors at the same index, hence one lock over the whole
  // loop.
  std::lock_guard<std::mutex> hold(mutex_);
  std::set<std::thread::id> result;
  for (std::size_t i = 0; i < records_.size(); ++i)
    if (records_[i].text.rfind(prefix, 0) == 0) result.insert(writers_[i]);
  return result;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> hold(mutex_);
  records_.clear();
  writers_.clear();
}

}  // namespace vesktest
