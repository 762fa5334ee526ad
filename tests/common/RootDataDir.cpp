/*
 * Builds a throwaway library root on disk, a conn subdirectory and two property files, and points
 * the library's configuration at it unless the caller defers that step.
 */
#include "common/RootDataDir.h"

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>

#include "cmn/Config.h"

namespace vesktest {

RootDataDir::RootDataDir(const std::string& base, const std::string& connect, bool installNow) {
  if (mkdir(connectivityDir().c_str(), 0777) != 0) throw std::runtime_error("cannot make " + connectivityDir());
  writeBase(veskl::Config::CONNECTIVITY_CONFIG_DIR + " = " + connectivityDir() + "\n" + base);
  writeConnect(connect);
  if (installNow) install();
}

void RootDataDir::remove(const std::string& name) const { std::remove(file(name).c_str()); }

void RootDataDir::writeBase(const std::string& content) const { write(veskl::Config::BASE, content); }

void RootDataDir::writeConnect(const std::string& content) const { write(veskl::Config::CONNECT, content); }

std::string RootDataDir::readBase() const { return read(veskl::Config::BASE); }

std::string RootDataDir::readConnect() const { return read(veskl::Config::CONNECT); }

void RootDataDir::settleProvider(const std::string& provider) const {
  const std::string name = "sp" + provider + ".xml";
  const std::string scope = "_" + provider + ".";
  // Appends by rewriting the whole file. The leading newline keeps the first key off a last line
  // that has no line end. For "Dravik" the scope is "_Dravik." and the file name spDravik.xml.
  writeConnect(readConnect() + "\n" + scope + veskl::Config::SP_LOCATION_DEFINITION_FILE + " = " + name + "\n" + scope +
               veskl::Config::SP_UPDATE_INIT + " = 1000\n" + scope + veskl::Config::SP_UPDATE_INTERVAL + " = 0\n");
  // A definition file that is already there keeps its contents.
  struct stat status {};
  if (stat(file("conn/" + name).c_str(), &status) != 0) write("conn/" + name, "");
}

void RootDataDir::install() const { veskl::Config::setRootDataDirectory(path()); }

}  // namespace vesktest
