// One configured way to a service destination: a direct LAN connection, or an HTTP proxy
// given by host, port, user id and the handle under which the secure store keeps its
// password (never the password itself). A plain value; one object is not synchronised.
#pragma once

#include <string>

#include "conn/PathType.h"

namespace veskl {

class CandidatePath {
 public:
  // A direct LAN candidate of priority 0, as a path holds before any candidate is set up.
  CandidatePath();
  // The priority is clamped to 1..99.
  CandidatePath(PathType pathType, int priority);

  PathType getPathType() const { return pathType; }
  int getPriority() const { return priority; }
  int getProxyPort() const { return proxyPort; }
  std::string getProviderName() const { return providerName; }
  std::string getProxyHost() const { return proxyHost; }
  std::string getProxyPasswordHandle() const { return proxyPasswordHandle; }
  std::string getProxyUserid() const { return proxyUserid; }
  std::string getUsername() const { return username; }

  void setProviderName(std::string name) { providerName = std::move(name); }
  void setProxyPasswordHandle(std::string handle) { proxyPasswordHandle = std::move(handle); }
  void setProxyUserid(std::string userid) { proxyUserid = std::move(userid); }
  void setUsername(std::string name) { username = std::move(name); }
  void setProxyPort(int port) { proxyPort = port; }
  // A host holding ':' is stored in brackets unless it already begins with '[' and ends with ']'.
  void setProxyHost(std::string host);

  // -1, 0 or 1 as this priority is lower than, equal to or higher than the other's.
  int compareTo(CandidatePath other) const;
  std::string toString() const;

 private:
  PathType pathType;
  int priority;
  std::string providerName;
  std::string proxyHost;
  std::string proxyPasswordHandle;
  int proxyPort = 0;
  std::string proxyUserid;
  std::string username;
};

}  // namespace veskl
