// Replaces a file durably: the new content goes to a temporary file in the same directory,
// every write, the flush to disk and the close are checked, and one rename puts it in place,
// so that a reader finds the whole old or the whole new file at every moment. The current file
// can be kept under a backup name first, as a hard link (a copy where links are impossible).
// Content is written in any number of pieces: open, write..., finish, commit. A temporary file
// that is not committed is removed at the end of the object. One object is used by one thread.
//
// A fresh temporary name is the prefix, the process id, "." and a counter, created exclusively
// and cut to fit the file system's name limit, so no other writer in any process can share it.
// Its writer holds a lock on it until the commit or the end of the object, so that
// removeAbandonedFiles tells a dead writer's file from a live one's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cmn/FileHandles.h"

namespace veskl {

class FileReplacement {
 public:
  // A fresh temporary name from this prefix (a path) instead of a given name.
  struct FreshName {
    std::string prefix;
  };

  // temporary names the file the content is written to, emptied when it exists: for a name
  // that its writers' own locks keep to one writer. "" picks a fresh name from target + ".tmp".
  explicit FileReplacement(std::string target, std::string temporary = "");
  FileReplacement(std::string target, FreshName fresh);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Creates the temporary file (mode 0666 under the umask). keepAttributes gives it the mode of
  // the current target and, for a privileged writer, its owner. 0 or the error number.
  int open(bool keepAttributes);
  // Appends size bytes; the disk writes start while more arrives. 0 or the error number; the
  // first failure is kept.
  int write(const char* data, std::size_t size);
  int write(std::string_view data) { return write(data.data(), data.size()); }
  // Starts writing what is not on disk yet without waiting, so that finish waits less.
  void startFlush();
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

  const std::string& temporaryName() const { return temporary_; }
  const std::string& target() const { return target_; }

 private:
  int fail(int error);
  int createFresh();
  int syncDirectory();

  std::string target_;
  std::string temporary_;
  std::string freshPrefix_;
  UniqueFd file_;
  // Keeps the writer's lock on the temporary file after the file itself is closed.
  UniqueFd hold_;
  bool created_ = false;
  bool committed_ = false;
  int error_ = 0;
  std::uint64_t written_ = 0;
  std::uint64_t flushed_ = 0;
};

// The whole replacement of target by content through a fresh temporary name, after what dead
// writers left of it is removed. 0 or the first error number; on failure target is as it was,
// unless only its directory could not be flushed (see commit).
int replaceFile(const std::string& target, std::string_view content, bool keepAttributes);

// Runs in every commit just before the rename, with the temporary name; "{}" for none. For
// fault injection (a process stopped at that point); set while the process has one thread.
void setBeforeCommitHook(std::function<void(const std::string& temporary)> hook);

// Removes the files of a fresh-name prefix whose writer has died; each is handed first, open
// for reading and locked, to beforeRemoval.
void removeAbandonedFiles(const std::string& prefix, const std::function<void(int fd)>& beforeRemoval = {});

// The fresh-name prefix of a replacement made without a temporary name.
inline std::string freshPrefixOf(const std::string& target) { return target + ".tmp"; }

// The same for several prefixes, reading each directory once.
void removeAbandonedFiles(const std::vector<std::string>& prefixes);

// A fresh-name prefix with what runs on each of its dead writers' files before it goes.
struct AbandonedPrefix {
  std::string prefix;
  std::function<void(int fd)> beforeRemoval;
};

// The same, each prefix with its own beforeRemoval, reading each directory once.
void removeAbandonedFiles(const std::vector<AbandonedPrefix>& prefixes);

}  // namespace veskl
