// A loopback SOAP server of the provider's profile service, built on the generated service
// class: HTTPS on 127.0.0.1 (a free port) with a certificate of TestCertificates (or plain
// HTTP), one scripted
// answer or fault per request, and a log of every request it received.
//
//   vesktest::TestCertificates certs;
//   vesktest::SoapTestService service(certs.signedForLoopback());
//   vesktest::SoapAnswer answer;
//   answer.content = vesktest::owned(new protocolProfile__ProfileContent());   // the body answered
//   answer.transactionId = "tx-1";                                             // in the answer's header
//   service.script("get", {vesktest::SoapAnswer::faultOf(redirection), answer}); // a fault, then answers
//   ProfileSoapBindingProxy proxy;
//   vesktest::trustOnly(&proxy, certs.caFile());                   // the test CA, no system store
//   proxy.get(service.url("/profile").c_str(), nullptr, &request, response);
//   std::vector<vesktest::SoapRequest> seen = service.requests();  // endpoint, header, body
//
// The operations are "create", "refreshCredentials", "get", "add" and "set". Each takes its
// script's answers in turn, the last one answering every later request; without a script an
// operation answers an empty success. The server runs on a thread of its own until the object
// is destroyed, serves one connection at a time, writes with MSG_NOSIGNAL (SIGPIPE blocked on
// its thread) and goes on serving after a client that resets or leaves mid-request. Script it
// and read its log from any thread.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cmn/VeskCopy.h"
#include "common/HttpPeer.h"
#include "common/TempDir.h"
#include "soapH.h"

namespace vesktest {

// Protocol objects shared between a test and the server, released with veskDestroy.
template <class C>
std::shared_ptr<C> owned(C* object) {
  return std::shared_ptr<C>(object, [](C* o) { veskl::veskDestroy(o); });
}

// Sets up a client context to require the server's certificate to verify against caFile alone
// (the system's trusted certificates are not loaded) and gives it short time-outs. Throws
// std::runtime_error when the set-up fails.
void trustOnly(soap* client, const std::string& caFile);

struct SoapAnswer {
  // A success answering with this content (null: an empty answer element).
  std::shared_ptr<protocolProfile__ProfileContent> content;
  // Sent in the protocol header of the answer when not empty.
  std::string transactionId;

  // A SOAP fault instead of the success when fault is set: its code and string, and the typed
  // fault placed in the detail member of its class. The client's status follows the code:
  // SOAP_SVR_FAULT for "SOAP-ENV:Server", SOAP_CLI_FAULT for "SOAP-ENV:Client", SOAP_FAULT for
  // any other code (such as "protocol:Fault").
  bool fault = false;
  std::string faultCode = "SOAP-ENV:Server";
  std::string faultString = "fault";
  std::shared_ptr<protocol__Fault> detail;

  // Closes the connection without any answer.
  bool dropConnection = false;
  // Seconds to wait before answering.
  double delaySeconds = 0;

  static SoapAnswer faultOf(std::shared_ptr<protocol__Fault> detail, const std::string& faultString = "fault");
};

struct SoapRequest {
  std::string operation;   // "get", ...
  std::string endpoint;    // as the server saw it: "https://127.0.0.1:<port>/path"
  std::string path;        // "/path"
  std::string soapAction;  // the SOAPAction header, "" when none
  std::string body;        // the HTTP body as received: the SOAP envelope
  // Deep copies of the protocol header and of the request content (create, add and set);
  // null when the request had none.
  std::shared_ptr<protocol__Header> header;
  std::shared_ptr<protocolProfile__ProfileContent> content;
  // The first credentials carry the validation key the service computes again over the
  // content's identity and the header's date-time.
  bool validationKeyValid = false;

  // Shortcuts into the header; "" when absent.
  std::string transactionId() const;
  std::string targetURI() const;
  std::string dateTime() const;
  std::string username() const;  // of the first credentials
  std::string version(const std::string& item) const;
};

class SoapTestService {
 public:
  // Plain HTTP, for tests where TLS is not the point.
  SoapTestService();
  // HTTPS with this certificate. Both throw std::runtime_error when the server cannot be set up.
  explicit SoapTestService(const TlsIdentity& tls);
  ~SoapTestService();
  SoapTestService(const SoapTestService&) = delete;
  SoapTestService& operator=(const SoapTestService&) = delete;

  int port() const { return port_; }
  // "https://127.0.0.1:<port>" + path ("http://" without TLS).
  std::string url(const std::string& path) const;
  void script(const std::string& operation, std::vector<SoapAnswer> answers);
  // Every request received so far, in order, recorded before its answer is sent.
  std::vector<SoapRequest> requests() const;
  void clearRequests();

 private:
  class Server;
  friend class Server;

  void listen();
  SoapAnswer nextAnswer(const std::string& operation);
  void record(SoapRequest request);
  void run();

  TempDir dir_;
  std::unique_ptr<Server> server_;
  bool tls_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<SoapAnswer>> scripts_;
  std::map<std::string, std::size_t> served_;
  std::vector<SoapRequest> requests_;
  std::thread thread_;
};

}  // namespace vesktest
