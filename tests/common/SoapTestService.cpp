/*
 * Serves scripted SOAP answers from a gSOAP context on its own thread. run() accepts a connection,
 * and the generated dispatcher calls the Server method for the operation; these all go through
 * handle(), which records a copy of the request, fetches the next scripted answer and turns it
 * into a success, a fault or a dropped connection. Scripts, counters and the request log are
 * shared with the test's threads under one mutex, while the gSOAP context belongs to the server
 * thread once listen() has started it. Memory of the context is released after every connection,
 * so whatever outlives one has to be copied.
 */
#include "common/SoapTestService.h"

#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cmn/VeskSoapUtil.h"
#include "soapProfileSoapBindingService.h"

namespace vesktest {

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Optional protocol elements are null pointers when absent; here they read the same as empty ones.
std::string text(const std::string* value) { return value != nullptr ? *value : std::string(); }

// The detail member that carries a fault of this class.
#define VESK_DETAIL_FAULTS(X)                                        \
  X(protocol__Client)                                                \
  X(protocol__Client_x002eAccountInformation)                        \
  X(protocol__Client_x002eAuthentication)                            \
  X(protocol__Client_x002eAuthentication_x002eCredentialsExpired)    \
  X(protocol__Client_x002eAuthentication_x002eCredentialsMismatch)   \
  X(protocol__Client_x002eAuthentication_x002eNotAuthorized)         \
  X(protocol__Client_x002eAuthentication_x002eNotRecognized)         \
  X(protocol__Client_x002eInsufficientInformation)                   \
  X(protocol__Client_x002eInvalidInformation)                        \
  X(protocol__Client_x002eInvalidInformation_x002eDataSequenceError) \
  X(protocol__Client_x002eInvalidRequest)                            \
  X(protocol__Client_x002eMalformedRequest)                          \
  X(protocol__Client_x002eObjectNotAvailable)                        \
  X(protocol__Client_x002eObjectNotAvailable_x002eDefective)         \
  X(protocol__Client_x002eObjectNotAvailable_x002eHeld)              \
  X(protocol__Client_x002eObjectNotFound)                            \
  X(protocol__Server)                                                \
  X(protocol__Server_x002eDataTooLarge)                              \
  X(protocol__Server_x002eProcessing)                                \
  X(protocol__Server_x002eProcessing_x002eObjectNotAvailable)        \
  X(protocol__Server_x002eRedirection)                               \
  X(protocol__Server_x002eServiceUnavailable)                        \
  X(protocol__Server_x002eSystem)                                    \
  X(protocol__Server_x002eUnsupportedRequest)                        \
  X(protocol__Client_x002eDataPortIncompatibility)                   \
  X(protocol__Client_x002eDeliveryIncompatibility)                   \
  X(protocol__Client_x002eLanguageIncompatibility)                   \
  X(protocol__Client_x002eTypeIncompatibility)                       \
  X(protocol__Server_x002eUnsupportedRequest_x002eFilterExpressionTooComplex)

// Picks the member by the object's runtime type, so a fault held through a base pointer still
// lands in the member of its own class. For protocol__Server the macro yields the case
// SOAP_TYPE_protocol__Server and the member protocol__Server_. The fault must not be null, and the
// detail merely points to it without taking ownership.
void placeInDetail(SOAP_ENV__Detail& detail, protocol__Fault* fault) {
  switch (fault->soap_type()) {
#define VESK_PLACE(C)                     \
  case SOAP_TYPE_##C:                     \
    detail.C##_ = static_cast<C*>(fault); \
    break;
    VESK_DETAIL_FAULTS(VESK_PLACE)
#undef VESK_PLACE
    default:
      throw std::invalid_argument("no detail member for this fault class");
  }
}

// The body after the HTTP header, as far as it was received.
std::string bodyOf(const std::string& received) {
  // Without a blank line the header end is unknown and everything received is returned.
  const std::size_t end = received.find("\r\n\r\n");
  return end == std::string::npos ? received : received.substr(end + 4);
}

}  // namespace

void trustOnly(soap* client, const std::string& caFile) {
  if (soap_ssl_client_context(client, SOAP_SSL_REQUIRE_SERVER_AUTHENTICATION | SOAP_SSL_NO_DEFAULT_CA_PATH, nullptr,
                              nullptr, caFile.c_str(), nullptr, nullptr) != SOAP_OK)
    throw std::runtime_error("TLS set-up of the SOAP client failed");
  // gSOAP takes positive time-outs as seconds.
  client->connect_timeout = 5;
  client->recv_timeout = 10;
  client->send_timeout = 10;
}

// The fault code keeps its default, "SOAP-ENV:Server"; set faultCode on the result for another. A
// null detail gives a fault without a detail element.
SoapAnswer SoapAnswer::faultOf(std::shared_ptr<protocol__Fault> detail, const std::string& faultString) {
  SoapAnswer answer;
  answer.fault = true;
  answer.faultString = faultString;
  answer.detail = std::move(detail);
  return answer;
}

std::string SoapRequest::transactionId() const { return header ? text(header->transactionId) : ""; }
std::string SoapRequest::targetURI() const { return header ? text(header->targetURI) : ""; }
std::string SoapRequest::dateTime() const { return header ? text(header->dateTime) : ""; }

std::string SoapRequest::username() const {
  if (!header || header->credentials.empty() || header->credentials.front() == nullptr) return "";
  return text(header->credentials.front()->username);
}

std::string SoapRequest::version(const std::string& item) const {
  if (!header) return "";
  for (const protocol__Version* version : header->version) {
    // The first entry with this name decides. An entry without a value gives "", the same as no
    // entry.
    if (version != nullptr && text(version->item) == item) return text(version->value);
  }
  return "";
}

class SoapTestService::Server : public ProfileSoapBindingService {
 public:
  explicit Server(SoapTestService& owner) : owner_(owner) {}

  // Requests are handled on this one context, so no copy is needed.
  ProfileSoapBindingService* copy() override { return nullptr; }

  int create(protocolProfile__ProfileContent* request, __protocolProfile__createResponse& response) override {
    return handle("create", request, response.protocolProfile__createResponse);
  }
  // This operation and get pass no content, so their log entries have a null content and
  // validationKeyValid stays false.
  int refreshCredentials(_protocolProfile__refreshCredentialsRequest*,
                         __protocolProfile__refreshCredentialsResponse& response) override {
    return handle("refreshCredentials", nullptr, response.protocolProfile__refreshCredentialsResponse);
  }
  int get(_protocolProfile__getRequest*, __protocolProfile__getResponse& response) override {
    return handle("get", nullptr, response.protocolProfile__getResponse);
  }
  int add(protocolProfile__ProfileContent* request, __protocolProfile__addResponse& response) override {
    return handle("add", request, response.protocolProfile__addResponse);
  }
  int set(protocolProfile__ProfileContent* request, __protocolProfile__setResponse& response) override {
    return handle("set", request, response.protocolProfile__setResponse);
  }

  // gSOAP calls this with the bytes it receives. They are collected here because the parser does
  // not keep the raw envelope that SoapRequest::body reports.
  static int keepReceived(soap* context, const char* data, std::size_t length) {
    static_cast<Server*>(context)->received.append(data, length);
    return SOAP_OK;
  }

  // The bytes of the current connection, and the answer being sent (kept alive until it is).
  std::string received;
  SoapAnswer current;

 private:
  // As the provider checks a registration: the key over the identity sent and the header's date.
  static bool validationKeyValid(const SoapRequest& request) {
    if (!request.header || !request.content || request.header->credentials.empty()) return false;
    const protocol__Credentials* sent = request.header->credentials.front();
    // The length check must come before the memcmp below, which reads 64 bytes from the sent key.
    if (sent == nullptr || sent->validationKey == nullptr || sent->validationKey->__size != 64) return false;
    unsigned char expected[64];
    const std::string dateTime = request.dateTime();
    if (veskl::createValidationKey(request.content->identity, dateTime.c_str(), expected, 64) != 64) return false;
    return std::memcmp(expected, sent->validationKey->__ptr, 64) == 0;
  }

  // Common path of the five operations. answer refers to the content pointer inside the generated
  // response and is set for a success alone; a drop or a fault leaves it as it was.
  int handle(const char* operation, const protocolProfile__ProfileContent* content,
             protocolProfile__ProfileContent*& answer) {
    SoapRequest request;
    request.operation = operation;
    request.endpoint = endpoint;
    request.path = path;
    request.soapAction = action != nullptr ? action : "";
    request.body = bodyOf(received);
    if (header != nullptr && header->protocol__Header_ != nullptr)
      request.header = owned(veskl::veskCreate(header->protocol__Header_));
    if (content != nullptr) request.content = owned(veskl::veskCreate(content));
    // Works on the copies, so header and content have to be filled in first.
    request.validationKeyValid = validationKeyValid(request);
    // Recording before answering means that a test which has its reply also finds the request in
    // the log.
    owner_.record(std::move(request));

    // Kept in a member, not a local, because gSOAP serialises the content after this method has
    // returned.
    current = owner_.nextAnswer(operation);
    // Sleeps on the server thread: other clients wait meanwhile, and so does the destructor. The
    // delay also comes before a drop.
    if (current.delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(current.delaySeconds));
    // Shutting down both directions first keeps any fault that gSOAP might still send from
    // reaching the client.
    if (current.dropConnection) {
      ::shutdown(socket, SHUT_RDWR);
      return SOAP_EOF;
    }
    // The context still holds the request's header and would send it back with the answer.
    header = nullptr;
    if (!current.transactionId.empty()) {
      // Allocated in the context, so soap_destroy and soap_end in run() release these objects. The
      // header goes out with faults as well.
      header = soap_new_SOAP_ENV__Header(this);
      header->protocol__Header_ = soap_new_protocol__Header(this);
      header->protocol__Header_->transactionId = soap_new_std__string(this);
      *header->protocol__Header_->transactionId = current.transactionId;
    }
    if (current.fault) return sendFault();
    // Ownership stays with current; the response borrows the pointer.
    answer = current.content.get();
    return SOAP_OK;
  }

  int sendFault() {
    const int status = soap_receiver_fault(this, current.faultString.c_str(), nullptr);
    // Replaces the code that soap_receiver_fault has just set, so this must come after that call.
    // The copy lives in the context's memory.
    fault->faultcode = soap_strdup(this, current.faultCode.c_str());
    if (current.detail) {
      // The detail object belongs to the context, but the typed fault inside it still belongs to
      // current.
      SOAP_ENV__Detail* detail = soap_new_SOAP_ENV__Detail(this);
      placeInDetail(*detail, current.detail.get());
      fault->detail = detail;
    }
    return status;
  }

  SoapTestService& owner_;
};

SoapTestService::SoapTestService() : server_(new Server(*this)), tls_(false) { listen(); }

SoapTestService::SoapTestService(const TlsIdentity& tls) : server_(new Server(*this)), tls_(true) {
  // gSOAP takes the private key and the certificate from a single PEM file, so the two are joined.
  dir_.write("server.pem", fileText(tls.keyFile) + fileText(tls.certificateFile));
  if (soap_ssl_server_context(server_.get(), SOAP_SSL_DEFAULT, dir_.file("server.pem").c_str(), nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr) != SOAP_OK)
    throw std::runtime_error("TLS set-up of the SOAP test service failed");
  // Comes after the TLS set-up because it starts the thread that accepts connections.
  listen();
}

void SoapTestService::listen() {
  Server& server = *server_;
  server.socket_flags = MSG_NOSIGNAL;
  server.bind_flags = SO_REUSEADDR;
  server.accept_timeout = -100000;  // 100 ms, so that the thread sees the end soon
  server.recv_timeout = 10;
  server.send_timeout = 10;
  server.fpreparerecv = &Server::keepReceived;
  // Port 0 lets the system choose a free port, which getsockname reads back below.
  if (!soap_valid_socket(server.bind("127.0.0.1", 0, 16)))
    throw std::runtime_error("the SOAP test service cannot listen");
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(server.master, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("the SOAP test service has no port");
  port_ = ntohs(address.sin_port);
  // Started last, when the socket options and the port are set, so the thread sees a finished
  // set-up.
  thread_ = std::thread([this] { run(); });
}

SoapTestService::~SoapTestService() {
  // The thread checks this flag between connections, so a request in progress is finished first.
  // The join has to precede the destruction of the members the thread uses.
  stopping_ = true;
  thread_.join();
}

std::string SoapTestService::url(const std::string& path) const {
  return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + path;
}

void SoapTestService::script(const std::string& operation, std::vector<SoapAnswer> answers) {
  const std::lock_guard<std::mutex> lock(mutex_);
  scripts_[operation] = std::move(answers);
  // A new script starts again at its first answer, whatever was served before. An empty list acts
  // like no script.
  served_[operation] = 0;
}

std::vector<SoapRequest> SoapTestService::requests() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy of the list, but its entries share their header and content objects with the
  // log.
  return requests_;
}

void SoapTestService::clearRequests() {
  const std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

SoapAnswer SoapTestService::nextAnswer(const std::string& operation) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const std::vector<SoapAnswer>& answers = scripts_[operation];
  if (answers.empty()) return SoapAnswer();
  std::size_t& served = served_[operation];
  // The index stops at the last answer: with two answers, requests one, two and three get indexes
  // 0, 1 and 1.
  const std::size_t index = served < answers.size() ? served : answers.size() - 1;
  ++served;
  return answers[index];
}

void SoapTestService::record(SoapRequest request) {
  const std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(std::move(request));
}

void SoapTestService::run() {
  // OpenSSL writes with write(2), which MSG_NOSIGNAL does not reach.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  Server& server = *server_;
  while (!stopping_) {
    // An accept that timed out or failed leads back to the check of stopping_.
    if (!soap_valid_socket(server.accept())) continue;
    // bodyOf() cuts at the first blank line, so bytes left from an earlier connection would yield
    // the wrong body.
    server.received.clear();
    // After a failed TLS handshake nothing is served, but the clean-up below still runs.
    if (!tls_ || server.ssl_accept() == SOAP_OK) server.serve();
    server.soap_close_socket();
    // gSOAP requires this order: soap_destroy deletes the managed C++ objects, then soap_end frees
    // the remaining data.
    soap_destroy(&server);
    soap_end(&server);
    // Dropped after the context's objects, which may point into the answer's content and detail.
    server.current = SoapAnswer();
  }
}

}  // namespace vesktest
