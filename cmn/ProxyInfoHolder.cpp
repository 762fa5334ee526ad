#include "cmn/ProxyInfoHolder.h"

#include "stdsoap2.h"

namespace veskl {
namespace {

void release(const char** text) {
  delete[] * text;
  *text = nullptr;
}

}  // namespace

ProxyInfoHolder::~ProxyInfoHolder() {
  if (soap_ == nullptr) return;
  release(&soap_->proxy_host);
  release(&soap_->proxy_userid);
  release(&soap_->proxy_passwd);
}

}  // namespace veskl
