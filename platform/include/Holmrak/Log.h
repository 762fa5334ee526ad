// Stand-in for the host product's logging class: one record per object, emitted by the
// destructor. Thread-safe; records go to standard error unless a capture is installed.
#pragma once

#include <functional>
#include <sstream>
#include <string>

namespace Holmrak {

class Log {
 public:
  struct Record {
    unsigned int level;
    std::string file;
    int line;
    std::string text;
  };
  using Sink = std::function<void(const Record&)>;

  Log(unsigned int level, const char* file, int line);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  std::ostream& Stream() { return stream_; }

  // 0 means that the host wants no record at all.
  static unsigned int GetMinLogLevel();

  // Test and host hooks.
  static void SetMinLogLevel(unsigned int level);
  // Replaces the sink; an empty sink restores standard error.
  static void SetSink(Sink sink);

 private:
  unsigned int level_;
  std::string file_;
  int line_;
  std::ostringstream stream_;
};

}  // namespace Holmrak
