// A host's own logging class, laid out unlike the library's stand-in: other members, in another
// order, and another size. A library compiled against the stand-in's header would write into
// the wrong bytes of it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace Holmrak {

class Log {
 public:
  Log(unsigned int level, const char* file, int line);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  std::ostream& Stream() { return stream_; }
  static unsigned int GetMinLogLevel();

  // What the host keeps of each record: "<level> <file>:<line> <text>".
  static std::vector<std::string> Records();

 private:
  unsigned long sequence_;
  char origin_[200];
  std::ostringstream stream_;
  int line_;
  unsigned int level_;
};

}  // namespace Holmrak
