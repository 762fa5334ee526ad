#include "common/FileContent.h"

#include <fstream>
#include <sstream>

namespace vesktest {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace vesktest
