#include "cmn/SystemContextParms.h"

namespace veskl {

SystemContextParms::SystemContextParms(const std::string& a, const std::string& b, const std::string& c,
                                       const std::string& d) {
  for (const std::string* parm : {&a, &b, &c, &d})
    if (!parm->empty()) parms.push_back(*parm);
}

}  // namespace veskl
