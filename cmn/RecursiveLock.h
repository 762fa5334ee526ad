// A recursive thread lock as a platform extension makes it: the holder may take it again
// and releases it as often as it took it.
#pragma once

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT RecursiveLock {
 public:
  virtual ~RecursiveLock() = default;
  virtual void lock() = 0;
  virtual void unlock() = 0;
};

}  // namespace veskl
