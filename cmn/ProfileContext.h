// The host's handle on its profile at the service provider: where requests go (provider name,
// connectivity path), the association state, and the associations and contacts of the
// provider's last answer, held as the context's own deep copies. Requests go through the
// context's ProfileService.
// Thread safety: lock guards the creation of the service destination and the two lists, which
// an answer replaces together, so a getter sees the lists of one answer. Requests from several
// threads run one at a time (requestLock), as the service serves one call at a time;
// requestLock is taken before any lock of the call. getLastTransactionId may be called while a
// request runs. The setters are meant for the host's set-up, before requests.
// The objects in the lists that getContacts and getAssociations return are the context's: they
// are freed when the next successful refresh, setContacts, addContacts or addAssociations whose
// answer carries a profile replaces them (already when that request returns, on any thread), and
// when the context is destroyed. Read them only while no such request of the context can run,
// and never free them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cmn/LockWrapper.h"
#include "cmn/ProfileContextState.h"
#include "cmn/VeskExport.h"

// Generated protocol classes, handed over by pointer only.
class protocol__Contact;
class protocolProfile__Association;

namespace veskl {

class ConnectivityPath;
class ProfileService;
class ServiceDestination;

class VESK_EXPORT ProfileContext {
 public:
  ProfileContext();
  ~ProfileContext();
  ProfileContext(const ProfileContext&) = delete;
  ProfileContext& operator=(const ProfileContext&) = delete;

  void associateWithDefaultProfile();
  void refresh();
  void setContacts(const std::vector<protocol__Contact*>& contacts);
  void addContacts(const std::vector<protocol__Contact*>& contacts);
  void addAssociations(const std::vector<protocolProfile__Association*>& associations);
  std::string getEntityId() const;
  std::string getLastTransactionId() const;
  void close();

  void setServiceProviderName(const std::string& name);
  std::string getServiceProviderName() const;
  // The context keeps a copy of path (none for null); the caller's object is not kept.
  void setConnectivityPath(const ConnectivityPath* path);
  ConnectivityPath* getConnectivityPath() const;
  std::vector<protocol__Contact*> getContacts() const;
  std::vector<protocolProfile__Association*> getAssociations() const;
  ProfileContextState* getState() const { return state; }

  static const std::string CLASS;

 private:
  friend class ProfileService;

  void createService();
  [[noreturn]] static void throwExceptionIllegalState(const std::string& methodName);
  [[noreturn]] static void throwExceptionNullArg(const std::string& methodName, const std::string& parameterName);
  // The frame of the four profile requests: checks, the destination, then call.
  template <typename Call>
  void request(const std::string& methodName, const std::string& phrase, const std::string& parameter, bool empty,
               Call&& call);

  std::vector<protocolProfile__Association*> associations;
  std::unique_ptr<ConnectivityPath> connectivityPath;
  std::unique_ptr<ServiceDestination> serviceDestination;
  std::vector<protocol__Contact*> contacts;
  std::string serviceProviderName;
  ProfileContextState* state;
  std::unique_ptr<ProfileService> service;
  mutable LockWrapper lock;
  LockWrapper requestLock;
};

}  // namespace veskl
