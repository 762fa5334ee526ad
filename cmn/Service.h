// Base of the library's SOAP service callers: the call loop that runs one generated-proxy
// operation with the client's credentials, the SOAP header and TLS against the provider's
// trust list, over the places its ServiceDestination prepares, until it succeeds or the fault
// handling ends it; and the service layer's helpers (retry settings, profile URIs, trust list,
// system identity, secure-store items, trace dumps of protocol objects).
// The fields are not guarded, except the last transaction id, which a host may read while a
// call runs: one object serves one call at a time. credentialLock_ (recursive,
// process-wide) guards reading the stored credentials into a header and in the fault handling;
// it is never held across a wait or a refresh exchange. Refused credentials are settled one
// caller at a time in the process. The trace dumps are static and keep no state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cmn/LockWrapper.h"
#include "cmn/ProxyInfoHolder.h"
#include "cmn/SystemIdentity.h"
#include "cmn/VeskCopy.h"
#include "cmn/VeskException.h"
#include "cmn/VeskExport.h"
#include "soapH.h"

namespace veskl {

class ServiceDestination;
class SystemContext;

class VESK_EXPORT Service {
 public:
  Service();
  virtual ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // A protocol error of the last attempt that the SOAP status does not show; 0 for none.
  virtual int getProtocolError();

  // Runs operation on proxy (which derives from the SOAP context) until it succeeds; the
  // response is filled by the proxy. Failures are thrown as VeskException.
  template <class Proxy, class Request, class Response>
  void sendWebServiceRequest(Proxy* proxy, int (Proxy::*operation)(Request*, Response&), Request* request,
                             Response& response, std::vector<protocol__Contact*> contacts,
                             ServiceDestination* destination);

  // The call's header (owned by the caller), with TLS set up and the first attempt prepared.
  protocol__Header* preSendWebServiceRequest(bool initial, std::vector<protocol__Contact*> contacts,
                                             ServiceDestination* destination, soap* context,
                                             std::vector<protocol__Credentials*> extraCredentials);
  int postSendWebServiceRequest(int attempt, soap* context, protocol__Header* header, bool initial,
                                std::vector<protocol__Contact*> contacts, ServiceDestination* destination);
  // What follows a failed attempt: the next attempt counter (0 at a new place, attempt + 1 for
  // a retry at the same one), or an exception that ends the call.
  int handleWebServiceException(int attempt, const SOAP_ENV__Fault* fault, protocol__Credentials* sentCredentials,
                                bool initial, soap* context, protocol__Header* header,
                                std::vector<protocol__Contact*> contacts, ServiceDestination* destination);
  static void prepareWebServiceCall(bool initial, ServiceDestination* destination, soap* context,
                                    const SOAP_ENV__Fault* fault, protocol__Header* header);
  static void prepareHeaderConnectionInfo(protocol__Header* header, ServiceDestination* destination);

  // Read from the base file at every call; never throw (a failure gives 0 and a SEVERE line).
  int retrieveRetryCount() const;
  int retrieveRetryWaitInterval() const;
  int retrieveServiceUnavailableMaxWaitTime() const;
  void performWait() const;

  // Safe beside a call of the same object on another thread.
  std::string getLastTransactionId() const;
  static SystemContext* getSystemContext();
  static VeskException returnVeskException(const std::string& className, const std::string& methodName,
                                           const std::string& message, int id, const std::exception* nested);
  static VeskException returnVeskException(const std::string& className, const std::string& methodName,
                                           const std::string& message, int id, const std::string& text,
                                           const std::exception* nested);
  static std::vector<std::string> splitString(std::string separator, std::string text);

  // A new copy of the client's stored credentials, owned by the caller; registers the client
  // when none for this machine are stored.
  protocol__Credentials* retrieveCredentials(std::vector<protocol__Contact*> contacts, ServiceDestination* destination);
  // fields split from the credentials item, at least three: true when they name this machine.
  bool checkCredentials(std::vector<std::string> fields);
  // Credentials holding only a 64-byte validation key over identity and extra; null on failure.
  static protocol__Credentials* generateKey(const protocol__Identity* identity, std::string extra);
  static std::vector<protocol__Contact*> retrieveContacts();
  // Registers the client with the profile service of destination; the new credentials.
  protocol__Credentials* createCredentials(std::vector<protocol__Contact*> contacts, ServiceDestination* destination);
  // New credentials for refused ones, from the profile service; called in the fault handling's
  // turn of settling credentials, with no lock held.
  protocol__Credentials* refreshCredentials(protocol__Credentials* credentials,
                                            std::vector<protocol__Contact*> contacts, ServiceDestination* destination);

  // The header: current credentials first, then copies of the extra ones, date, versions.
  protocol__Header* createHeader(std::vector<protocol__Contact*> contacts, ServiceDestination* destination,
                                 std::vector<protocol__Credentials*> extraCredentials);
  static protocol__Header* createHeader(std::string dateTime, std::vector<protocol__Credentials*> credentials);
  static std::vector<protocol__Version*> getProtocolVersion();
  static void traceHeader(std::string prefix, protocol__Header* header);
  void storeProfileProductUpdated();

  std::vector<std::string> retrieveProfileUris(ServiceDestination* destination);
  std::string getTrustListFile(std::string serviceProvider);

  void retrieveSystemIdentity();
  std::string assembleProductString();
  const SystemIdentity& getSystemIdentity() const { return systemIdentity; }

  void storeCredentials(std::vector<std::string> fields);
  std::vector<protocol__Credentials*> storeCredentials(protocolProfile__ProfileContent* content);
  static std::string retrieveHandle(std::string name);
  static std::string retrieveEntityId();

  // Trace dumps: texts that begin with "\n\t" + label + ": "; passwords, keys and tokens are
  // never written.
  static std::string traceAddress(std::string label, const protocol__Address* address);
  static std::string traceCredentials(std::string label, const protocol__Credentials* credentials);
  static std::string traceTelephones(std::string label, std::vector<protocol__Telephone*> telephones);
  static std::string traceIdentity(std::string label, const protocol__Identity* identity);
  static std::string traceContacts(std::string label, std::vector<protocol__Contact*> contacts);
  static std::string traceFault(std::string label, const protocol__Fault* fault);
  // Write the dump as one trace line: SEVERE for a fault, INFO for a profile content.
  static void traceFault(std::string className, std::string methodName, std::string label,
                         const protocol__Fault* fault);
  static void traceProfileContent(std::string label, const protocolProfile__ProfileContent* content);

  static const std::string CLASS;
  static LockWrapper credentialLock_;

 protected:
  void setLastTransactionId(std::string transactionId);

  std::string lastTransactionId;
  SystemIdentity systemIdentity;
  std::vector<std::string> profileUris;
  bool identityRetrieved = false;
  // Guards the first retrieval of the identity: threads sharing one service call it at once.
  LockWrapper identityLock_;
  std::int64_t serviceUnavailableWaited = 0;
  mutable std::mutex transactionIdLock_;

 private:
  // What the fault handling keeps for the call in progress: the credentials are refreshed at
  // most once, redirections are bounded, and a redirected call goes on to target URIs.
  struct CallState {
    bool refreshed = false;
    std::size_t redirections = 0;
    bool redirected = false;
  };
  CallState call_;

  // One attempt loop of an exchange that carries no client credentials (registration,
  // refresh): send until it succeeds; false when stop accepts a fault the handling is not to see.
  bool exchange(soap* context, protocol__Header* header, bool initial, std::vector<protocol__Contact*> contacts,
                ServiceDestination* destination, const std::string& headerLabel,
                const std::function<int(const char*)>& send, const std::function<bool(const SOAP_ENV__Fault*)>& stop);
  // Validates a registration answer, then stores its credentials, the product flag and the
  // profile URIs (their count last); the new credentials, or null for an answer without any.
  protocol__Credentials* storeRegistration(protocolProfile__ProfileContent* answer, ServiceDestination* destination);
  // Equal user names and passwords, an absent one counting as empty.
  static bool sameCredentials(const protocol__Credentials* a, const protocol__Credentials* b);
  // The context's endpoint to send to; an endpoint that is not https ends the call.
  static std::string checkedEndpoint(const soap* context);
  // Writes endpoint back when the runtime emptied or rewrote the context's buffer.
  static void restoreEndpoint(soap* context, const std::string& endpoint);

  // The steps of handleWebServiceException.
  void noteFailure(soap* context, const protocol__Fault* recognised);
  // An authentication fault on the credentials sent: take the stored ones when they changed,
  // refresh expired ones, else end the call; the result is the next attempt counter.
  int settleRefusedCredentials(const SOAP_ENV__Detail* detail, protocol__Credentials* sentCredentials, bool initial,
                               protocol__Header* header, std::vector<protocol__Contact*> contacts,
                               ServiceDestination* destination);
  // False when the redirection is not followed (not https, or too many for this call).
  bool followRedirection(const std::string& uri, soap* context, protocol__Header* header,
                         ServiceDestination* destination);
  static void keepSentCredentials(protocol__Header* header, protocol__Credentials* sentCredentials);
  // 0 after a wait the fault asked for; none when the call is to retry or move on instead.
  std::optional<int> waitAsAsked(const protocol__Server_x002eServiceUnavailable* unavailable,
                                 const SOAP_ENV__Fault* fault);
  int retryOrMoveOn(int attempt, const SOAP_ENV__Fault* fault, const protocol__Fault* recognised, bool initial,
                    soap* context, protocol__Header* header, ServiceDestination* destination);
  int decideFinally(int attempt, const SOAP_ENV__Fault* fault, const protocol__Fault* recognised, bool initial,
                    soap* context, protocol__Header* header, ServiceDestination* destination);

  // The loop's per-call state that does not depend on the proxy type.
  class Call {
   public:
    Call(Service& service, soap* context, std::vector<protocol__Contact*> contacts, ServiceDestination* destination);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    // Points the context's header at the call's header and returns the endpoint to send to.
    const char* beforeAttempt();
    // After the proxy returned status: true on success; otherwise the fault handling has run.
    bool afterAttempt(int status);
    void succeeded();

   private:
    Service& service_;
    soap* context_;
    std::vector<protocol__Contact*> contacts_;
    ServiceDestination* destination_;
    ProxyInfoHolder proxySettings_;
    bool initial_ = true;
    struct HeaderRelease {
      void operator()(protocol__Header* header) const { veskDestroy(header); }
    };
    std::unique_ptr<protocol__Header, HeaderRelease> header_;
    SOAP_ENV__Header record_;
    std::string endpoint_;
    int attempt_ = 0;
  };
};

template <class Proxy, class Request, class Response>
void Service::sendWebServiceRequest(Proxy* proxy, int (Proxy::*operation)(Request*, Response&), Request* request,
                                    Response& response, std::vector<protocol__Contact*> contacts,
                                    ServiceDestination* destination) {
  struct EndpointReset {
    Proxy* proxy;
    ~EndpointReset() { proxy->soap_endpoint = nullptr; }
  } endpointReset{proxy};
  Call call(*this, proxy, std::move(contacts), destination);
  do {
    proxy->soap_endpoint = call.beforeAttempt();
  } while (!call.afterAttempt((proxy->*operation)(request, response)));
  call.succeeded();
}

}  // namespace veskl
