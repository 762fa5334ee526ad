// The library's package download as a command, for whole-process comparisons with curl: COUNT
// packages of SIZE bytes, URL_PREFIX + "/size/SIZE/f<i>", into TARGET, through a path opened
// on the root data directory ROOT, whose base file gives the number of workers.
//   bench_TransferDriver ROOT TARGET URL_PREFIX COUNT SIZE
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Holmrak/Log.h"
#include "cmn/Config.h"
#include "cmn/DownloadPackage.h"
#include "cmn/HTTPTransport.h"
#include "cmn/VeskException.h"
#include "conn/ConnectivityPath.h"
#include "conn/ConnectivityService.h"
#include "conn/URL.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s ROOT TARGET URL_PREFIX COUNT SIZE\n", argv[0]);
    return 2;
  }
  const std::string prefix = argv[3];
  const int count = std::atoi(argv[4]);
  const long size = std::atol(argv[5]);
  Holmrak::Log::SetMinLogLevel(0);
  try {
    veskl::Config::setRootDataDirectory(argv[1]);
    std::vector<veskl::DownloadPackage> packages(static_cast<std::size_t>(count));
    std::vector<veskl::DownloadPackage*> list;
    for (int i = 0; i < count; ++i) {
      packages[i].setDownloadURL(prefix + "/size/" + std::to_string(size) + "/f" + std::to_string(i));
      packages[i].setSize(size);
      list.push_back(&packages[i]);
    }
    const veskl::ConnectivityPath path = veskl::ConnectivityService::openPath("", veskl::URL(prefix + "/"));
    veskl::HTTPTransport transport(list, nullptr, argv[2], &path);
    transport.download();
  } catch (const veskl::VeskException& e) {
    std::fprintf(stderr, "download failed: %s\n", e.toString().c_str());
    return 1;
  }
  return 0;
}
