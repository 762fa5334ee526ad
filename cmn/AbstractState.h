// The base of the library's shared, immutable state objects: a state carries one text value
// and is held and compared by pointer. Const methods may be called from any number of threads.
#pragma once

#include <string>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT AbstractState {
 public:
  AbstractState() = default;
  virtual ~AbstractState();

  std::string toString() const;

 protected:
  explicit AbstractState(std::string value);

 private:
  std::string value;
};

}  // namespace veskl
