// One file of a download: where to fetch it, where to put it, its expected size, and the
// outcome the transport writes back into it. The host owns the record; during a download only
// the thread that handles the package writes it. state and downloadedBytes are atomic, so the
// host may read them from another thread while the download runs; the other fields are set
// by the host before the download starts.
#pragma once

#include <atomic>
#include <string>

#include "cmn/VeskExport.h"

namespace veskl {

class VESK_EXPORT DownloadPackage {
 public:
  static constexpr int AVAILABLE = 0;
  static constexpr int DOWNLOADING = 1;
  static constexpr int DOWNLOADED = 2;
  static constexpr int DOWNLOAD_ERROR = 31;

  DownloadPackage() = default;
  // Copies take the values the atomics hold at that moment.
  DownloadPackage(const DownloadPackage& other);
  DownloadPackage& operator=(const DownloadPackage& other);
  ~DownloadPackage() = default;

  // The text after its last "/" names the stored file.
  std::string getDownloadURL() const { return downloadURL; }
  void setDownloadURL(std::string url) { downloadURL = std::move(url); }
  int getState() const { return state.load(); }
  void setState(int value) { state.store(value); }
  long getSize() const { return size; }
  void setSize(long value) { size = value; }
  long getDownloadedBytes() const { return downloadedBytes.load(); }
  void setDownloadedBytes(long value) { downloadedBytes.store(value); }
  // No bound check: a negative count lowers the total.
  void addDownloadedBytes(long count) { downloadedBytes.fetch_add(count); }
  // When true, a download is complete only when the stored file has getSize() bytes.
  bool isCompareSizeEnabled() const { return compareSizeEnabled; }
  void setCompareSizeEnabled(bool value) { compareSizeEnabled = value; }
  // The target directory, used when the transport has no common one.
  std::string getDownloadPathname() const { return downloadPathname; }
  void setDownloadPathname(std::string path) { downloadPathname = std::move(path); }

 private:
  std::string downloadURL;
  std::atomic<int> state{AVAILABLE};
  long size = 0;
  std::atomic<long> downloadedBytes{0};
  std::string downloadPathname;
  bool compareSizeEnabled = true;
};

}  // namespace veskl
