// The whole content of a file, for tests that compare what the library wrote.
#pragma once

#include <string>

namespace vesktest {

// Every byte of the file; "" when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace vesktest
