// Data port descriptions and a root data directory with a loopback provider, for the upload
// tests. Objects are built with new and released with veskDestroy through DataPortPtr.
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "cmn/VeskCopy.h"
#include "common/LocationTestData.h"
#include "common/RootDataDir.h"
#include "soapH.h"

namespace vesktest {

struct DataPortRelease {
  void operator()(protocol__DataPort* port) const { veskl::veskDestroy(port); }
};
using DataPortPtr = std::unique_ptr<protocol__DataPort, DataPortRelease>;

// code, interpretation, directive
using Expected = std::vector<std::tuple<int, int, int>>;

inline protocolHTTP__FilePart* filePart(const std::string& name, const std::string& announced) {
  auto* part = new protocolHTTP__FilePart();
  part->name = new std::string(name);
  part->fileName = new std::string(announced);
  return part;
}

inline protocolHTTP__UrlEncodedTextPart* encodedPart(const std::string& name, const std::string& contentType,
                                                     const std::vector<std::pair<std::string, std::string>>& pairs) {
  auto* part = new protocolHTTP__UrlEncodedTextPart();
  part->name = new std::string(name);
  part->contentType = new std::string(contentType);
  for (const auto& [n, v] : pairs) {
    auto* pair = new protocol__NameValuePair();
    pair->name = new std::string(n);
    pair->value = new std::string(v);
    part->pairs.push_back(pair);
  }
  return part;
}

inline protocolHTTP__HttpPost* post(const std::string& host, const std::string& path, const Expected& expected,
                                    std::vector<protocolHTTP__Part*> parts,
                                    const std::string& contentType = "multipart/form-data") {
  auto* exchange = new protocolHTTP__HttpPost();
  exchange->request = new protocolHTTP__HttpPostRequest();
  exchange->request->host = new std::string(host);
  exchange->request->path = new std::string(path);
  exchange->request->userAgent = new std::string("vesk-upload-test");
  exchange->request->contentType = new std::string(contentType);
  exchange->request->parts = std::move(parts);
  if (!expected.empty()) {
    exchange->response = new protocolHTTP__HttpPostResponse();
    for (const auto& [code, interpretation, directive] : expected) {
      auto* record = new protocolHTTP__StatusCodeInformation();
      record->code = new int(code);
      record->interpretation = new protocolHTTP__StatusCodeInterpretation(
          static_cast<protocolHTTP__StatusCodeInterpretation>(interpretation));
      record->directive = new protocolHTTP__StatusCodeDirective(static_cast<protocolHTTP__StatusCodeDirective>(directive));
      exchange->response->statusCodes.push_back(record);
    }
  }
  return exchange;
}

// One transport detail per list of exchanges.
inline DataPortPtr dataPort(const std::vector<std::vector<protocol__Exchange*>>& details, int transport = 0) {
  DataPortPtr port(new protocol__DataPort());
  port->transport = new protocol__Transport(static_cast<protocol__Transport>(transport));
  for (const auto& exchanges : details) {
    auto* detail = new protocol__ExchangeDetail();
    detail->exchanges = exchanges;
    port->transportDetails.push_back(detail);
  }
  return port;
}

}  // namespace vesktest
