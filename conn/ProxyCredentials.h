// A proxy user id and its password in the clear, made just before a request through a proxy
// and sent to it. It has no text form and must never be traced. A plain value; one object is
// not synchronised.
#pragma once

#include <string>
#include <utility>

namespace veskl {

class ProxyCredentials {
 public:
  ProxyCredentials(std::string userID, std::string password)
      : userID(std::move(userID)), password(std::move(password)) {}

  std::string getUserID() const { return userID; }
  std::string getPassword() const { return password; }
  void setUserID(std::string value) { userID = std::move(value); }
  void setPassword(std::string value) { password = std::move(value); }

 private:
  std::string userID;
  std::string password;
};

}  // namespace veskl
