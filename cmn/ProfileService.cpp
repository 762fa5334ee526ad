// The profile requests of a context through the call loop, and the answer written back.
#include "cmn/ProfileService.h"

#include <memory>

#include "cmn/Guard.h"
#include "cmn/ProfileContext.h"
#include "cmn/VeskLog.h"
#include "cmn/internal/ServicePolicy.h"
#include "soapProfileSoapBindingProxy.h"

namespace veskl {
namespace {

// Deep copies that are released together unless handed over.
template <class C>
struct Copies {
  std::vector<C*> items;
  explicit Copies(const std::vector<C*>& from) {
    items.reserve(from.size());
    for (const C* item : from) {
      std::unique_ptr<C, void (*)(C*)> copy(veskCreate(item), [](C* c) { veskDestroy(c); });
      items.push_back(copy.get());
      copy.release();
    }
  }
  ~Copies() {
    for (C* item : items) veskDestroy(item);
  }
  Copies(const Copies&) = delete;
  Copies& operator=(const Copies&) = delete;
};

}  // namespace

const std::string ProfileService::CLASS = "ProfileService";

ProfileService::ProfileService(ProfileContext* owner) : context(owner) {}

ProfileService::~ProfileService() = default;

void ProfileService::add(const std::vector<protocolProfile__Association*>& associations,
                         const std::vector<protocol__Contact*>& contacts) {
  static const std::string METHOD = "add";
  runProfileOperation(CLASS, METHOD, "Error adding profile", true, [&] {
    VESK_ENTRY(CLASS, METHOD);
    protocolProfile__ProfileContent request;
    request.association = associations;
    request.contact = contacts;
    traceProfileContent("Profile add request", &request);
    ProfileSoapBindingProxy proxy;
    __protocolProfile__addResponse response{};
    sendWebServiceRequest(&proxy, &ProfileSoapBindingProxy::add, &request, response, context->getContacts(),
                          context->serviceDestination.get());
    traceProfileContent("Profile add response", response.protocolProfile__addResponse);
    setContextProperties(response.protocolProfile__addResponse);
    VESK_EXIT(CLASS, METHOD);
  });
}

void ProfileService::get() {
  static const std::string METHOD = "get";
  runProfileOperation(CLASS, METHOD, "Error getting profile", true, [&] {
    VESK_ENTRY(CLASS, METHOD);
    _protocolProfile__getRequest request;
    ProfileSoapBindingProxy proxy;
    __protocolProfile__getResponse response{};
    sendWebServiceRequest(&proxy, &ProfileSoapBindingProxy::get, &request, response, context->getContacts(),
                          context->serviceDestination.get());
    traceProfileContent("Profile get response", response.protocolProfile__getResponse);
    setContextProperties(response.protocolProfile__getResponse);
    VESK_EXIT(CLASS, METHOD);
  });
}

void ProfileService::set(std::string systemName, std::vector<protocol__Contact*> contacts) {
  static const std::string METHOD = "set";
  runProfileOperation(CLASS, METHOD, "Error setting profile", true, [&] {
    VESK_ENTRY(CLASS, METHOD);
    protocolProfile__ProfileContent request;
    protocol__Identity identity;
    if (!systemName.empty()) {
      identity.systemName = &systemName;
      request.identity = &identity;
    }
    request.contact = contacts;
    traceProfileContent("Profile set request", &request);
    ProfileSoapBindingProxy proxy;
    __protocolProfile__setResponse response{};
    sendWebServiceRequest(&proxy, &ProfileSoapBindingProxy::set, &request, response, context->getContacts(),
                          context->serviceDestination.get());
    traceProfileContent("Profile set response", response.protocolProfile__setResponse);
    setContextProperties(response.protocolProfile__setResponse);
    VESK_EXIT(CLASS, METHOD);
  });
}

void ProfileService::setContextProperties(const protocolProfile__ProfileContent* content) {
  if (content == nullptr) return;
  // The copies first: a failing copy leaves the context as it was, and a reader holding the
  // lock never sees freed entries.
  Copies<protocolProfile__Association> associations(content->association);
  Copies<protocol__Contact> contacts(content->contact);
  Guard guard(&context->lock);
  context->associations.swap(associations.items);
  context->contacts.swap(contacts.items);
}

}  // namespace veskl
