// A file upload against a server that answers with the input: its first byte picks plain HTTP
// or HTTPS (verified against the test CA), the rest are the answers (see AnswerServer; "@PLAIN@"
// and "@TLS@" name the two servers). The data port has two exchanges, the first judged by a
// table of expected codes. Whatever the answers, the upload ends in time with the library's
// exception or none, and an upload that started over HTTPS never sends anything to the plain
// server.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AnswerServer.h"
#include "FuzzSupport.h"
#include "NetworkFuzz.h"
#include "cmn/HTTPClientUpload.h"
#include "cmn/UploadManager.h"
#include "cmn/VeskCopy.h"
#include "cmn/VeskException.h"
#include "common/LocationTestData.h"
#include "common/RootDataDir.h"
#include "common/TestCertificates.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivityService.h"
#include "soapH.h"

namespace {

// Shared by all inputs, so the certificates, the root directory and both servers are made once.
// Members are built in declaration order before the constructor body runs: tls takes its
// certificate from certs, so certs has to stay above it.
struct Peer {
  Peer() {
    root.write("conn/serviceProviderDravikLocationDefinition.xml",
               vesktest::providerXml({vesktest::entryXml("US", "", "Profile", "127.0.0.1", "80", {"http"}, "/")}));
    root.write("TrustList.pem", certs.caPem());
    root.settleProvider();
    root.write("payload.bin", std::string(512, 'u'));
  }
  vesktest::TestCertificates certs;
  // One retry without a wait and timeouts of 1 and 2 stay small against the bound of 25 that the
  // test function puts on the whole call.
  vesktest::RootDataDir root{
      "UPLOAD_MAX_RETRIES = 1\nUPLOAD_RETRY_WAIT_TIME = 0\nUPLOAD_READ_TIMEOUT = 1\nUPLOAD_CONNECTION_TIMEOUT = 2\n",
      "PATH_ESTABLISHMENT_TIMEOUT = 2\n"};
  vesktest::AnswerServer plain;
  vesktest::AnswerServer tls{certs.signedForLoopback()};
};

Peer& peer() {
  static Peer made;
  return made;
}

struct DataPortRelease {
  // The port and the records hung below it come from plain new, and this call is the one place
  // here that gives them back.
  void operator()(protocol__DataPort* port) const { veskl::veskDestroy(port); }
};
using DataPortPtr = std::unique_ptr<protocol__DataPort, DataPortRelease>;

// Both enums are given by position, counted from 0 in protocol_exchanges.h: expect(503, 2, 4)
// means failure and repeat. Nothing checks the range, and a new enumerator in the middle would
// silently shift the table in post.
protocolHTTP__StatusCodeInformation* expect(int code, int interpretation, int directive) {
  auto* record = new protocolHTTP__StatusCodeInformation();
  record->code = new int(code);
  record->interpretation =
      new protocolHTTP__StatusCodeInterpretation(static_cast<protocolHTTP__StatusCodeInterpretation>(interpretation));
  record->directive = new protocolHTTP__StatusCodeDirective(static_cast<protocolHTTP__StatusCodeDirective>(directive));
  return record;
}

protocolHTTP__HttpPost* post(const std::string& host, const std::string& path, bool judged) {
  auto* part = new protocolHTTP__FilePart();
  part->name = new std::string("file");
  part->fileName = new std::string("a.bin");
  auto* exchange = new protocolHTTP__HttpPost();
  exchange->request = new protocolHTTP__HttpPostRequest();
  exchange->request->host = new std::string(host);
  exchange->request->path = new std::string(path);
  exchange->request->userAgent = new std::string("vesk-upload-fuzz");
  exchange->request->contentType = new std::string("multipart/form-data");
  exchange->request->parts = {part};
  exchange->response = new protocolHTTP__HttpPostResponse();
  if (judged) {
    // By position, 200 is success and complete, 302 and 307 are success and redirect, 503 is
    // failure and repeat, 500 is failure and complete, 202 is informational and abandon. A code
    // such as 404 has no entry.
    exchange->response->statusCodes = {expect(200, 1, 1), expect(302, 1, 2), expect(307, 1, 2),
                                       expect(503, 2, 4), expect(500, 2, 1), expect(202, 0, 3)};
  } else {
    exchange->response->statusCodes = {expect(200, 1, 1)};
  }
  return exchange;
}

DataPortPtr dataPort(const std::string& host) {
  DataPortPtr port(new protocol__DataPort());
  port->transport = new protocol__Transport(static_cast<protocol__Transport>(0));
  auto* detail = new protocol__ExchangeDetail();
  detail->exchanges = {post(host, "/first", true), post(host, "/second", false)};
  port->transportDetails.push_back(detail);
  return port;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesktest::loopbackOnly();
  vesktest::dropTraceLines();
  peer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Only the lowest bit counts: '1' (0x31) picks HTTPS, '0' (0x30) plain HTTP.
  const bool secure = (data[0] & 1) != 0;
  const std::vector<std::string> answers = vesktest::splitAnswers(
      data + 1, size - 1, {{"@PLAIN@", peer().plain.address()}, {"@TLS@", peer().tls.address()}});
  peer().plain.begin(answers);
  peer().tls.begin(answers);
  const DataPortPtr port = dataPort(secure ? "https://" + peer().tls.address() : "http://" + peer().plain.address());
  {
    // Declared outside the try, so the bound also covers the destruction of upload and path. path
    // is declared before upload, which is given its address, and so outlives it.
    const vesktest::CallBound bound(25, "the upload");
    try {
      veskl::ConnectivityPath path = veskl::ConnectivityService::openPath("", "Profile");
      const std::unique_ptr<veskl::UploadManager> upload(
          veskl::UploadManager::createUploadInstance(peer().root.file("payload.bin"), port.get(), &path));
      upload->upload();
    } catch (const veskl::VeskException&) {
    }
  }
  // Reached after a VeskException too, so each begin gets its end before the next input; an
  // exception of another type escapes and stops the run.
  const std::string plainReceived = peer().plain.end();
  peer().tls.end();
  if (secure && !plainReceived.empty())
    vesktest::finding("an upload begun over HTTPS sent to the plain server:\n" + plainReceived.substr(0, 2000));
  return 0;
}
