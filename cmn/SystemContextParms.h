// Up to four parameters that fill a system-context message; empty ones are not kept.
#pragma once

#include <string>
#include <vector>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT SystemContextParms {
 public:
  SystemContextParms(const std::string& a, const std::string& b, const std::string& c, const std::string& d);
  SystemContextParms(const SystemContextParms&) = default;
  SystemContextParms& operator=(const SystemContextParms&) = default;
  virtual ~SystemContextParms() = default;

  std::vector<std::string> GetParms() const { return parms; }

 private:
  std::vector<std::string> parms;
};

}  // namespace veskl
