// One profile operation through a bare generated proxy: a new context with the trust list, the
// given header, the call; what the library's call loop is compared with.
#pragma once

#include <cstdlib>
#include <string>

#include "soapProfileSoapBindingProxy.h"

namespace vbench {

template <class Request, class Response>
void bareCall(const std::string& endpoint, const std::string& trustList, protocol__Header* header,
              int (ProfileSoapBindingProxy::*operation)(const char*, const char*, Request*, Response&)) {
  ProfileSoapBindingProxy proxy;
  if (soap_ssl_client_context(&proxy, SOAP_SSL_REQUIRE_SERVER_AUTHENTICATION | SOAP_SSL_NO_DEFAULT_CA_PATH, nullptr,
                              nullptr, trustList.c_str(), nullptr, nullptr) != SOAP_OK)
    std::abort();
  proxy.connect_timeout = proxy.recv_timeout = proxy.send_timeout = 300;
  SOAP_ENV__Header record;
  record.protocol__Header_ = header;
  proxy.header = &record;
  Request request;
  Response response{};
  if ((proxy.*operation)(endpoint.c_str(), nullptr, &request, response) != SOAP_OK) std::abort();
  proxy.header = nullptr;
}

}  // namespace vbench
