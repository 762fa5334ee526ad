// Plain value: the machine's IPL count.
#pragma once

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT SystemInformation {
 public:
  SystemInformation() = default;
  explicit SystemInformation(long iplCount) : iplCount(iplCount) {}
  long getIPLCount() const { return iplCount; }
  void setIPLCount(long value) { iplCount = value; }

 private:
  long iplCount = 0;
};

}  // namespace veskl
