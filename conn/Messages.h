// The connectivity sentence of a message id, from ConnectivityResourceBundle; an id without a
// sentence reads as its name. Stateless; any number of threads may call it.
#pragma once

#include <string>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT Messages {
 public:
  Messages() = default;

  static std::string getString(int id);
};

}  // namespace veskl
