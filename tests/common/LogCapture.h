// Captures the host log records written while the object lives, at a chosen threshold.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Holmrak/Log.h"

namespace vesktest {

class LogCapture {
 public:
  explicit LogCapture(unsigned int threshold = 4);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Holmrak::Log::Record> records() const;
  std::vector<std::string> texts() const;
  // Texts of the records that start with prefix, in order.
  std::vector<std::string> textsStartingWith(const std::string& prefix) const;
  // The threads that wrote the records whose text starts with prefix.
  std::set<std::thread::id> threadsWriting(const std::string& prefix) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Holmrak::Log::Record> records_;
  std::vector<std::thread::id> writers_;
  unsigned int previousThreshold_;
};

}  // namespace vesktest
