#include "conn/InternedText.h"

#include <mutex>
#include <set>

namespace veskl {

const std::string& internText(const std::string& text) {
  static std::mutex lock;
  static std::set<std::string> texts;
  const std::lock_guard<std::mutex> hold(lock);
  return *texts.insert(text).first;
}

}  // namespace veskl
