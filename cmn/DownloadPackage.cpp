#include "cmn/DownloadPackage.h"

namespace veskl {

DownloadPackage::DownloadPackage(const DownloadPackage& other)
    : downloadURL(other.downloadURL),
      state(other.state.load()),
      size(other.size),
      downloadedBytes(other.downloadedBytes.load()),
      downloadPathname(other.downloadPathname),
      compareSizeEnabled(other.compareSizeEnabled) {}

DownloadPackage& DownloadPackage::operator=(const DownloadPackage& other) {
  if (this == &other) return *this;
  downloadURL = other.downloadURL;
  state.store(other.state.load());
  size = other.size;
  downloadedBytes.store(other.downloadedBytes.load());
  downloadPathname = other.downloadPathname;
  compareSizeEnabled = other.compareSizeEnabled;
  return *this;
}

}  // namespace veskl
