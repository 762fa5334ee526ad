// Scope holder of the proxy settings that a connectivity path wrote into a SOAP context: on
// leaving the scope it frees the proxy host, user id and password texts (arrays) and clears
// them, so no proxy password outlives the call. One holder per context and thread.
#pragma once

#include "cmn/VeskExport.h"

struct soap;

namespace veskl {

class VESK_EXPORT ProxyInfoHolder {
 public:
  explicit ProxyInfoHolder(soap* context) : soap_(context) {}
  ~ProxyInfoHolder();
  ProxyInfoHolder(const ProxyInfoHolder&) = delete;
  ProxyInfoHolder& operator=(const ProxyInfoHolder&) = delete;

 private:
  soap* soap_;
};

}  // namespace veskl
