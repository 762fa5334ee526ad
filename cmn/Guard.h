// Holds a LockWrapper for the length of a scope; a null wrapper makes a guard that does nothing.
#pragma once

#include "cmn/LockWrapper.h"
#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT Guard {
 public:
  explicit Guard(LockWrapper* wrapper);
  ~Guard();
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

 private:
  LockWrapper* wrapper;
};

}  // namespace veskl
