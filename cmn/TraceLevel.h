// The library's trace levels. The seven statics are made at load and only read afterwards.
#pragma once

#include <string>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT TraceLevel {
 public:
  TraceLevel(std::string name, int value);

  std::string getName() const { return name; }
  int intValue() const { return value; }
  // Never null: an empty or unknown name (case counts) gives SEVERE.
  static const TraceLevel* toLevel(const std::string& name);

  static const TraceLevel ENTRY;
  static const TraceLevel EXIT;
  static const TraceLevel INFO;
  static const TraceLevel WARNING;
  static const TraceLevel SEVERE;
  static const TraceLevel OFF;
  static const TraceLevel DEBUGINFO;

 private:
  std::string name;
  int value;
};

}  // namespace veskl
