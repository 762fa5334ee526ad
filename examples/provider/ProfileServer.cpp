/*
 * Answers the SOAP profile operations from an in-memory account table on one background thread.
 * Each operation takes the owner's lock, checks the request header, reads or changes one account,
 * and ends in answered() or refuse(), which log the call and set the reply header or the fault.
 * Reply objects belong to the gSOAP context and are freed after each connection, so the account
 * table must hold copies, not pointers into a message. The same lock guards calls() and
 * contactsOf(), which other threads may use meanwhile.
 */
#include "provider/ProfileServer.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <stdexcept>

#include "ExampleUtil.h"
#include "soapProfileSoapBindingService.h"

namespace veskexample {

namespace {

std::string text(const std::string* value) { return value != nullptr ? *value : std::string(); }

// Header, its protocol part and the credentials list are all optional in a message, so each is
// checked in turn. When several credentials are sent, the first one counts.
const protocol__Credentials* firstCredentials(const SOAP_ENV__Header* header) {
  if (header == nullptr || header->protocol__Header_ == nullptr) return nullptr;
  const std::vector<protocol__Credentials*>& all = header->protocol__Header_->credentials;
  return all.empty() ? nullptr : all.front();
}

// Adds a plural s unless the count is 1: "0 contacts", "1 contact", "2 contacts".
std::string countText(std::size_t count, const char* one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

}  // namespace

class ProfileServer::Service : public ProfileSoapBindingService {
 public:
  explicit Service(ProfileServer& owner) : owner_(owner) {}

  // run() serves each connection with the one Service object and asks for no copy.
  ProfileSoapBindingService* copy() override { return nullptr; }

  int create(protocolProfile__ProfileContent* request, __protocolProfile__createResponse& response) override {
    const std::lock_guard<std::mutex> lock(owner_.mutex_);
    const protocol__Credentials* sent = firstCredentials(header);
    // The key must be present and exactly 64 bytes long. This comes before the counter moves, so a
    // refused registration uses up no client number.
    if (sent == nullptr || sent->validationKey == nullptr || sent->validationKey->__size != 64)
      return refuse("create", "", "registration without a validation key");
    const std::string user = "client-" + std::to_string(++owner_.registrations_);
    Account& account = owner_.accounts_[user];
    account.password = randomText(24);
    account.contacts.clear();
    if (request != nullptr) keep(request->contact, &account.contacts);
    protocolProfile__ProfileContent* answer = profileOf(account);
    // url() takes no lock, so it can be called here. calls() and contactsOf() lock the same
    // non-recursive mutex and would deadlock.
    answer->thisURI.push_back(owner_.url("/profile?id=" + user));
    answer->credentials.push_back(credentialsOf(user, account.password));
    response.protocolProfile__createResponse = answer;
    // A successful registration is logged under the new user name, a refused one under an empty
    // name.
    return answered("create", user, "registered " + user + ", its credentials and its profile address");
  }

  int refreshCredentials(_protocolProfile__refreshCredentialsRequest*,
                         __protocolProfile__refreshCredentialsResponse& response) override {
    const std::lock_guard<std::mutex> lock(owner_.mutex_);
    Account* account = authenticated();
    if (account == nullptr) return refuse("refreshCredentials", user_, "credentials not recognised");
    // The new password replaces the old one at once, so the next request must already carry it.
    // The answer holds the credentials alone, without the contacts.
    account->password = randomText(24);
    protocolProfile__ProfileContent* answer = soap_new_protocolProfile__ProfileContent(this);
    answer->credentials.push_back(credentialsOf(user_, account->password));
    response.protocolProfile__refreshCredentialsResponse = answer;
    return answered("refreshCredentials", user_, "new credentials");
  }

  int get(_protocolProfile__getRequest*, __protocolProfile__getResponse& response) override {
    const std::lock_guard<std::mutex> lock(owner_.mutex_);
    Account* account = authenticated();
    if (account == nullptr) return refuse("get", user_, "credentials not recognised");
    response.protocolProfile__getResponse = profileOf(*account);
    return answered("get", user_, "the profile with " + countText(account->contacts.size(), "contact"));
  }

  int add(protocolProfile__ProfileContent* request, __protocolProfile__addResponse& response) override {
    const std::lock_guard<std::mutex> lock(owner_.mutex_);
    Account* account = authenticated();
    if (account == nullptr) return refuse("add", user_, "credentials not recognised");
    // The difference in size gives the number really added, since keep() skips null entries. With
    // 2 contacts held and 3 sent, one of them null, the log says "added 2 contacts, now 4".
    const std::size_t before = account->contacts.size();
    if (request != nullptr) keep(request->contact, &account->contacts);
    response.protocolProfile__addResponse = profileOf(*account);
    return answered("add", user_,
                    "added " + countText(account->contacts.size() - before, "contact") + ", now " +
                        std::to_string(account->contacts.size()));
  }

  int set(protocolProfile__ProfileContent* request, __protocolProfile__setResponse& response) override {
    const std::lock_guard<std::mutex> lock(owner_.mutex_);
    Account* account = authenticated();
    if (account == nullptr) return refuse("set", user_, "credentials not recognised");
    // The old contacts go even when the request has no content, which leaves an empty profile.
    account->contacts.clear();
    if (request != nullptr) keep(request->contact, &account->contacts);
    response.protocolProfile__setResponse = profileOf(*account);
    return answered("set", user_, "replaced the contacts by " + countText(account->contacts.size(), "contact"));
  }

 private:
  // The account whose user name and password the request's header carries; null when none.
  // Called under the owner's lock.
  Account* authenticated() {
    const protocol__Credentials* sent = firstCredentials(header);
    // user_ is set even when the check fails, because the callers pass it to refuse() for the log.
    // It is a copy, so it outlives the request header that answered() replaces.
    user_ = sent != nullptr ? text(sent->username) : "";
    const auto found = owner_.accounts_.find(user_);
    // Without credentials the name is empty, and create() makes no account with an empty name. The
    // lookup then fails first, and sent is not dereferenced while null.
    if (found == owner_.accounts_.end() || sent->password == nullptr || *sent->password != found->second.password)
      return nullptr;
    return &found->second;
  }

  // Appends deep copies, since the request's objects are freed after the connection. Missing names
  // or organizations become empty strings, and duplicates are kept.
  static void keep(const std::vector<protocol__Contact*>& sent, std::vector<Contact>* kept) {
    for (const protocol__Contact* contact : sent) {
      if (contact == nullptr) continue;
      kept->push_back({text(contact->name), text(contact->organization), contact->email});
    }
  }

  protocolProfile__ProfileContent* profileOf(const Account& account) {
    protocolProfile__ProfileContent* answer = soap_new_protocolProfile__ProfileContent(this);
    for (const Contact& kept : account.contacts) {
      protocol__Contact* contact = soap_new_protocol__Contact(this);
      contact->name = soap_new_std__string(this);
      *contact->name = kept.name;
      // An empty organization is left out of the answer, so one sent as empty comes back as
      // absent.
      if (!kept.organization.empty()) {
        contact->organization = soap_new_std__string(this);
        *contact->organization = kept.organization;
      }
      contact->email = kept.email;
      answer->contact.push_back(contact);
    }
    return answer;
  }

  protocol__Credentials* credentialsOf(const std::string& user, const std::string& password) {
    protocol__Credentials* credentials = soap_new_protocol__Credentials(this);
    credentials->username = soap_new_std__string(this);
    *credentials->username = user;
    credentials->password = soap_new_std__string(this);
    *credentials->password = password;
    return credentials;
  }

  // Records the call (under the owner's lock) and puts a transaction id into the answer.
  int answered(const char* operation, const std::string& user, const std::string& what) {
    // The call is logged before the id is made, so ids start at tx-1. Refusals count too: after
    // one refusal, the first answered call gets tx-2.
    owner_.calls_.push_back({operation, user, what});
    // Until here header is the one the client sent; from here on it is the reply's. The
    // credentials must therefore be read before this point.
    header = soap_new_SOAP_ENV__Header(this);
    header->protocol__Header_ = soap_new_protocol__Header(this);
    header->protocol__Header_->transactionId = soap_new_std__string(this);
    *header->protocol__Header_->transactionId = "tx-" + std::to_string(owner_.calls_.size());
    return SOAP_OK;
  }

  // Records the refusal (under the owner's lock) and answers a fault the client reads as
  // credentials not recognised.
  int refuse(const char* operation, const std::string& user, const std::string& why) {
    owner_.calls_.push_back({operation, user, "refused: " + why});
    // The request's header is dropped so that it is not sent back with the fault.
    header = nullptr;
    const int status = soap_sender_fault(this, why.c_str(), nullptr);
    SOAP_ENV__Detail* detail = soap_new_SOAP_ENV__Detail(this);
    detail->protocol__Client_x002eAuthentication_x002eNotRecognized_ =
        soap_new_protocol__Client_x002eAuthentication_x002eNotRecognized(this);
    // The detail can be attached only after soap_sender_fault() has set up the fault object.
    fault->detail = detail;
    return status;
  }

  ProfileServer& owner_;
  std::string user_;
};

// The Service only stores the reference here, as the owner's other members are not built yet.
ProfileServer::ProfileServer(const std::string& serverPem) : service_(std::make_unique<Service>(*this)) {
  Service& service = *service_;
  if (soap_ssl_server_context(&service, SOAP_SSL_DEFAULT, serverPem.c_str(), nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr) != SOAP_OK)
    throw std::runtime_error("the profile service cannot set up TLS");
  // A plain send to a client that has gone then reports an error instead of raising SIGPIPE.
  service.socket_flags = MSG_NOSIGNAL;
  service.bind_flags = SO_REUSEADDR;
  service.accept_timeout = -100000;  // 100 ms, so that the thread sees the end soon
  // Positive gSOAP timeouts are seconds, negative ones microseconds. With a single serving thread,
  // a silent client would otherwise hold up the others for good.
  service.recv_timeout = 30;
  service.send_timeout = 30;
  // Port 0 lets the system choose a free port; getsockname() below finds out which.
  if (!soap_valid_socket(service.bind("127.0.0.1", 0, 16)))
    throw std::runtime_error("the profile service cannot listen");
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (getsockname(service.master, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("the profile service has no port");
  port_ = ntohs(address.sin_port);
  // Started last, so the thread finds the port and TLS set up, and no earlier throw leaves a
  // running thread behind.
  thread_ = std::thread([this] { run(); });
}

ProfileServer::~ProfileServer() {
  stopping_ = true;
  // A connection being served is finished first; then the loop sees stopping_, at the latest after
  // one accept timeout.
  thread_.join();
}

std::string ProfileServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

// Returns a copy taken under the lock, so the caller can go through it while the service logs more
// calls.
std::vector<ProfileServer::Call> ProfileServer::calls() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

// An unknown user gives an empty list, just like a user without contacts.
std::vector<std::string> ProfileServer::contactsOf(const std::string& user) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> names;
  const auto found = accounts_.find(user);
  if (found == accounts_.end()) return names;
  for (const Contact& contact : found->second.contacts) names.push_back(contact.name);
  return names;
}

void ProfileServer::run() {
  blockSigpipe();
  Service& service = *service_;
  while (!stopping_) {
    // A timeout also lands here and leads back to the stopping_ test.
    if (!soap_valid_socket(service.accept())) continue;
    if (service.ssl_accept() == SOAP_OK) service.serve();
    service.soap_close_socket();
    // Frees the request and reply objects of this connection, C++ objects first, then the
    // remaining data. This also runs after a failed TLS handshake.
    soap_destroy(&service);
    soap_end(&service);
  }
}

}  // namespace veskexample
