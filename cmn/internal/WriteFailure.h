// A file that was opened but could not be written whole: the text names the file and the
// system's cause. Internal; callers that know it report the cause instead of a bare failure.
#pragma once

#include <stdexcept>

namespace veskl {

class WriteFailure : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace veskl
