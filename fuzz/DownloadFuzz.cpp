// Package downloads against a server that answers with the input: its first byte picks one or
// two packages (two workers then) and whether their size is compared, the rest are the answers
// (see AnswerServer). Whatever the answers, the download ends in time with the library's
// exception or none; every package file is whole (its announced size when sizes are compared)
// or absent, a download that succeeded has every file, and no temporary file is left.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "AnswerServer.h"
#include "FuzzSupport.h"
#include "NetworkFuzz.h"
#include "cmn/DownloadPackage.h"
#include "cmn/HTTPTransport.h"
#include "cmn/VeskException.h"
#include "common/LocationTestData.h"
#include "common/RootDataDir.h"
#include "common/TempDir.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivityService.h"
#include "conn/URL.h"

namespace {

constexpr long PACKAGE_SIZE = 64;
const char* const NAMES[] = {"first.pkg", "second.pkg"};

struct Peer {
  Peer() {
    root.settleProvider();
    root.write("conn/serviceProviderDravikLocationDefinition.xml",
               vesktest::providerXml({vesktest::entryXml("US", "", "Update_Order", "127.0.0.1",
                                                         std::to_string(server.port()), {"http"})}));
  }
  vesktest::RootDataDir root{
      "DOWNLOAD_RETRY_WAIT_TIME = 0\nDOWNLOAD_MAX_RETRIES = 1\nDOWNLOAD_READ_TIMEOUT = 1\n"
      "DOWNLOAD_CONCURRENT_TASKS_NUM = 2\n",
      "PATH_ESTABLISHMENT_TIMEOUT = 2\n"};
  vesktest::AnswerServer server;
  vesktest::TempDir target{"/tmp"};
};

Peer& peer() {
  static Peer made;
  return made;
}

std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  DIR* stream = opendir(dir.c_str());
  while (const dirent* entry = stream != nullptr ? readdir(stream) : nullptr) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (stream != nullptr) closedir(stream);
  return names;
}

long sizeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : -1;
}

void check(size_t count, bool compareSize, bool succeeded) {
  const std::string& dir = peer().target.path();
  for (size_t i = 0; i < count; ++i) {
    const long size = sizeOf(dir + "/" + NAMES[i]);
    if (size < 0 && succeeded) vesktest::finding(std::string("a download that succeeded lacks ") + NAMES[i]);
    if (size >= 0 && compareSize && size != PACKAGE_SIZE)
      vesktest::finding(std::string(NAMES[i]) + " was left with " + std::to_string(size) + " bytes");
  }
  for (const std::string& name : namesIn(dir)) {
    if (name != NAMES[0] && name != NAMES[1]) vesktest::finding("a temporary file is left: " + name);
    std::remove((dir + "/" + name).c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesktest::loopbackOnly();
  vesktest::dropTraceLines();
  peer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t count = (data[0] & 1) != 0 ? 2 : 1;
  const bool compareSize = (data[0] & 2) == 0;
  peer().server.begin(vesktest::splitAnswers(data + 1, size - 1, {{"@PLAIN@", peer().server.address()}}));
  std::deque<veskl::DownloadPackage> packages(count);
  std::vector<veskl::DownloadPackage*> list;
  for (size_t i = 0; i < count; ++i) {
    packages[i].setDownloadURL("http://" + peer().server.address() + "/" + NAMES[i]);
    packages[i].setSize(PACKAGE_SIZE);
    packages[i].setCompareSizeEnabled(compareSize);
    list.push_back(&packages[i]);
  }
  bool succeeded = false;
  {
    const vesktest::CallBound bound(20, "the package download");
    try {
      const veskl::ConnectivityPath path =
          veskl::ConnectivityService::openPath("", veskl::URL("http://" + peer().server.address() + "/"));
      veskl::HTTPTransport transport(list, nullptr, peer().target.path(), &path);
      transport.download();
      succeeded = true;
    } catch (const veskl::VeskException&) {
    }
  }
  peer().server.end();
  check(count, compareSize, succeeded);
  return 0;
}
