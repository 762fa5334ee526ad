// A temporary root data directory for tests, removed with its contents at the end of the scope.
//
//   vesktest::RootDataDir root("WS_TRACE_LEVEL=OFF\n", "DIRECT_LAN_CONNECT_PRIORITY=20\n");
//   // root.path() holds veskBase.properties and veskConnect.properties with these contents,
//   // root.connectivityDir() exists, and veskl::Config::setRootDataDirectory(root.path()) ran.
//
// The base file starts with a line "CONNECTIVITY_CONFIG_DIR = " + connectivityDir(); a line of
// the caller's own for that key comes later and wins. Pass install = false to set the directory
// later with install() (or never). The library keeps the directory after the object ends; each
// test case runs in its own process, so that does not leak into the next one.
#pragma once

#include <string>

#include "common/TempDir.h"

namespace vesktest {

class RootDataDir {
 public:
  explicit RootDataDir(const std::string& base = "", const std::string& connect = "", bool install = true);
  RootDataDir(const RootDataDir&) = delete;
  RootDataDir& operator=(const RootDataDir&) = delete;

  const std::string& path() const { return dir_.path(); }
  // path() + "/" + name
  std::string file(const std::string& name) const { return dir_.file(name); }
  // path() + "/conn", made by the constructor.
  std::string connectivityDir() const { return dir_.file("conn"); }

  // Any file under path(), such as a trust list or a web-service trace property file.
  void write(const std::string& name, const std::string& content) const { dir_.write(name, content); }
  std::string read(const std::string& name) const { return dir_.read(name); }
  // Removes a file under path(); a missing file is no error.
  void remove(const std::string& name) const;

  // Replace the contents of the two property files (no CONNECTIVITY_CONFIG_DIR line is added).
  void writeBase(const std::string& content) const;
  void writeConnect(const std::string& content) const;
  std::string readBase() const;
  std::string readConnect() const;

  // Makes the provider's downloaded location definition file current for good, so that
  // opening a path downloads nothing: adds its name (conn/sp<provider>.xml, written empty when
  // missing), a recorded check and no update interval to the connectivity file.
  void settleProvider(const std::string& provider = "Dravik") const;

  // veskl::Config::setRootDataDirectory(path()).
  void install() const;

 private:
  TempDir dir_;
};

}  // namespace vesktest
