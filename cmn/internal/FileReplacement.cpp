#include "cmn/internal/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace veskl {
namespace {

// A step that fails without an error number counts as EIO.
int lastError() { return errno != 0 ? errno : EIO; }

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool copyFile(const std::string& from, const std::string& to) {
  UniqueFd source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!source.isOpen()) return false;
  UniqueFd target(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!target.isOpen()) return false;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    if (!writeAll(target.get(), buffer, static_cast<std::size_t>(got))) return false;
  }
  return target.close();
}

}  // namespace

FileReplacement::FileReplacement(std::string target, std::string temporary)
    : target_(std::move(target)), temporary_(std::move(temporary)), freshName_(temporary_.empty()) {}

FileReplacement::~FileReplacement() {
  file_ = UniqueFd();
  if (created_ && !committed_) std::remove(temporary_.c_str());
}

int FileReplacement::fail(int error) {
  if (error_ == 0) error_ = error;
  return error_;
}

int FileReplacement::open(bool keepAttributes) {
  if (freshName_) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && !file_.isOpen(); ++attempt) {
      temporary_ = target_ + ".tmp" + std::to_string(getpid()) + "." + std::to_string(counter++);
      file_ = UniqueFd(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (!file_.isOpen() && errno != EEXIST) break;
    }
  } else {
    file_ = UniqueFd(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  }
  if (!file_.isOpen()) return fail(lastError());
  created_ = true;
  if (!keepAttributes) return 0;
  struct stat old {};
  if (stat(target_.c_str(), &old) != 0) return 0;
  if (fchmod(file_.get(), old.st_mode & 07777) != 0) return fail(lastError());
  // Best effort: only a privileged writer can give the file back to its owner.
  if (old.st_uid != geteuid() || old.st_gid != getegid()) (void)!fchown(file_.get(), old.st_uid, old.st_gid);
  return 0;
}

int FileReplacement::write(const char* data, std::size_t size) {
  if (error_ != 0) return error_;
  if (!file_.isOpen()) return fail(EBADF);
  return writeAll(file_.get(), data, size) ? 0 : fail(lastError());
}

int FileReplacement::finish() {
  if (!file_.isOpen()) return fail(EBADF);
  if (error_ == 0 && ::fsync(file_.get()) != 0) fail(lastError());
  if (!file_.close()) fail(lastError());
  return error_;
}

bool FileReplacement::keepBackup(const std::string& backup) const {
  if (::link(target_.c_str(), backup.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  if (copyFile(target_, backup)) return true;
  std::remove(backup.c_str());
  return false;
}

int FileReplacement::commit() {
  if (error_ != 0) return error_;
  if (!created_ || file_.isOpen()) return fail(EBADF);
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(lastError());
  committed_ = true;
  return syncDirectory();
}

// The rename lives in the directory: without this it may not survive a power cut.
int FileReplacement::syncDirectory() {
  const std::size_t slash = target_.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
  UniqueFd entries(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!entries.isOpen()) return fail(lastError());
  if (::fsync(entries.get()) != 0) return fail(lastError());
  return 0;
}

int replaceFile(const std::string& target, std::string_view content, bool keepAttributes) {
  FileReplacement replacement(target);
  if (const int error = replacement.open(keepAttributes)) return error;
  replacement.write(content);
  if (const int error = replacement.finish()) return error;
  return replacement.commit();
}

}  // namespace veskl
