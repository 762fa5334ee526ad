// Debian's tinyproxy on a free loopback port for the life of the object, asking for Basic
// authentication with one user. Its configuration file, which must hold the password, is
// removed once the proxy has read it and is listening. Used by one thread.
#pragma once

#include <memory>
#include <string>

#include "provider/ChildProgram.h"

namespace veskexample {

class ProxyProcess {
 public:
  // dir: the proxy's own folder (configuration, log). Throws std::runtime_error when tinyproxy
  // does not come up.
  ProxyProcess(const std::string& dir, const std::string& user, const std::string& password);

  int port() const { return port_; }
  // tinyproxy's log so far.
  std::string log() const;

 private:
  std::string dir_;
  int port_ = 0;
  std::unique_ptr<ChildProgram> program_;
};

}  // namespace veskexample
