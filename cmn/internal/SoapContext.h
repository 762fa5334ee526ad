// Owns one gSOAP context for a conversion or a call and releases it with everything it
// allocated (deserialised objects, then temporary data, then the context). One holder is used
// by one thread at a time.
#pragma once

#include <memory>

#include "stdsoap2.h"

namespace veskl {

class SoapContext {
 public:
  // A fresh context; null when gSOAP could not make one.
  SoapContext() : context_(soap_new()) {}

  soap* get() const { return context_.get(); }
  explicit operator bool() const { return context_ != nullptr; }

 private:
  struct Free {
    void operator()(soap* context) const {
      soap_destroy(context);
      soap_end(context);
      soap_free(context);
    }
  };
  std::unique_ptr<soap, Free> context_;
};

}  // namespace veskl
