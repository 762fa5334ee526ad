// Limits of one download as a whole: the sum of the packages' expected sizes and the time the
// download may take. A plain value record that never validates itself; the transport takes a
// copy of it. One object is used by one thread at a time.
#pragma once

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT DownloadCriteria {
 public:
  // No size limit and no time limit.
  DownloadCriteria() = default;
  DownloadCriteria(long maxSize, long maxTime) : maxSize(maxSize), maxTime(maxTime) {}

  // Bytes; 0 means no limit.
  long getMaxSize() const { return maxSize; }
  // Seconds from the start of the download; 0 means no limit.
  long getMaxTime() const { return maxTime; }
  void setMaxSize(long value) { maxSize = value; }
  void setMaxTime(long value) { maxTime = value; }

 private:
  long maxSize = 0;
  long maxTime = 0;
};

}  // namespace veskl
