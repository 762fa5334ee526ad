// The local provider's profile service: the generated gSOAP service over TLS on 127.0.0.1 (a
// free port), keeping registered clients and their profiles in memory. A registration must
// carry a 64-byte validation key; every other operation must carry the credentials the
// registration or the last refresh gave out. The server runs on a thread of its own, one
// connection at a time, until the object is destroyed; any thread may read its log.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace veskexample {

class ProfileServer {
 public:
  // One answered call: the operation, the client's user name ("" for a registration) and
  // what the service answered, in words.
  struct Call {
    std::string operation;
    std::string user;
    std::string answer;
  };

  // serverPem: the server's key and certificate in one PEM file. Throws std::runtime_error
  // when TLS or the listener cannot be set up.
  explicit ProfileServer(const std::string& serverPem);
  ~ProfileServer();
  ProfileServer(const ProfileServer&) = delete;
  ProfileServer& operator=(const ProfileServer&) = delete;

  int port() const { return port_; }
  // "https://127.0.0.1:<port>" + path
  std::string url(const std::string& path) const;
  std::vector<Call> calls() const;
  // The contact names the service holds for a user, in order.
  std::vector<std::string> contactsOf(const std::string& user) const;

 private:
  class Service;
  friend class Service;

  struct Contact {
    std::string name;
    std::string organization;
    std::vector<std::string> email;
  };
  struct Account {
    std::string password;
    std::vector<Contact> contacts;
  };

  void run();

  std::unique_ptr<Service> service_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Account> accounts_;
  std::vector<Call> calls_;
  int registrations_ = 0;
  std::thread thread_;
};

}  // namespace veskexample
