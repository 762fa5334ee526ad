// Replaces a file durably: the new content goes to a temporary file in the same directory,
// every write, the flush to disk and the close are checked, and one rename puts it in place,
// so that a reader finds the whole old or the whole new file at every moment. The current file
// can be kept under a backup name first, as a hard link (a copy where links are impossible).
// Content is written in any number of pieces: open, write..., finish, commit. A temporary file
// that is not committed is removed at the end of the object. One object is used by one thread.
// A fresh temporary name is the target's name, ".tmp", the process id, "." and a counter; a
// target name too long for that within the directory's name limit is shortened first and
// completed by its hash, so that the temporary names of two targets never meet.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cmn/FileHandles.h"

namespace veskl {

class FileReplacement {
 public:
  // temporary names the file the content is written to; "" picks a fresh name beside target.
  explicit FileReplacement(std::string target, std::string temporary = "");
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Creates the temporary file (mode 0666 under the umask). keepAttributes gives it the mode of
  // the current target and, for a privileged writer, its owner. 0 or the error number.
  int open(bool keepAttributes);
  // Appends size bytes. 0 or the error number; the first failure is kept.
  int write(const char* data, std::size_t size);
  int write(std::string_view data) { return write(data.data(), data.size()); }
  // Flushes the content to disk and closes the file. 0 or the first error number of the
  // replacement.
  int finish();
  // Keeps the current target under backup while the target stays in place; true when a copy
  // of the previous content is there now (false also when there is no current target).
  bool keepBackup(const std::string& backup) const;
  // Renames the finished temporary file over target and flushes the directory to disk. 0 or
  // the error number; when only the flush of the directory failed, target holds the new
  // content already but may lose it in a power cut.
  int commit();
  // Removes the fresh-named temporary files of the targets that processes no longer running
  // left behind, reading each directory once; those of running processes, this one's
  // included, stay.
  static void removeStaleTemporaries(const std::vector<std::string>& targets);

  const std::string& temporaryName() const { return temporary_; }
  const std::string& target() const { return target_; }

 private:
  int fail(int error);
  int syncDirectory();

  std::string target_;
  std::string temporary_;
  bool freshName_;
  UniqueFd file_;
  bool created_ = false;
  bool committed_ = false;
  int error_ = 0;
};

// The whole replacement of target by content through a fresh temporary name. 0 or the first
// error number; on failure target is as it was, unless only its directory could not be
// flushed (see commit).
int replaceFile(const std::string& target, std::string_view content, bool keepAttributes);

}  // namespace veskl
