// Interface of the library's exceptions. what() stays the standard one and never carries the
// message; read it with toString() or getVeskMessage().
#pragma once

#include <exception>
#include <string>

#include "cmn/VeskExport.h"
#include "cmn/VeskMessage.h"

namespace veskl {

class VESK_EXPORT VeskExceptionIfc : public std::exception {
 public:
  ~VeskExceptionIfc() override = default;
  virtual bool containsErrorId(std::string name) = 0;
  virtual bool containsErrorId(int id) = 0;
  virtual VeskMessage getVeskMessage() const = 0;
  virtual std::string toString() const = 0;
};

}  // namespace veskl
