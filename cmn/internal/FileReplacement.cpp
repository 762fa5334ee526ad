#include "cmn/internal/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace veskl {
namespace {

const std::string TEMPORARY_MARK = ".tmp";
// ".tmp", a process id and a counter of up to ten digits each, and the dot between them.
constexpr std::size_t LONGEST_SUFFIX = 4 + 10 + 1 + 10;
constexpr std::size_t HASH_DIGITS = 16;

struct DirectoryClose {
  void operator()(DIR* stream) const { closedir(stream); }
};

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// FNV-1a: a stable name, not a secret.
std::string hashText(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  char digits[HASH_DIGITS + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

// What the temporary names of target start with, before TEMPORARY_MARK.
std::string temporaryStem(const std::string& target) {
  const std::string name = baseNameOf(target);
  const long limit = pathconf(directoryOf(target).c_str(), _PC_NAME_MAX);
  const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
  if (name.size() + LONGEST_SUFFIX <= nameMax) return name;
  const std::size_t kept = nameMax > LONGEST_SUFFIX + HASH_DIGITS + 1 ? nameMax - LONGEST_SUFFIX - HASH_DIGITS - 1 : 0;
  return name.substr(0, kept) + "~" + hashText(name);
}

// The process id of a temporary name: stem, TEMPORARY_MARK, digits, ".", digits; 0 otherwise.
long temporaryOwner(const std::string& name, const std::string& stem) {
  const std::string prefix = stem + TEMPORARY_MARK;
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::size_t dot = name.find('.', prefix.size());
  const auto allDigits = [&name](std::size_t from, std::size_t to) {
    if (from >= to || to - from > 10) return false;
    for (std::size_t i = from; i < to; ++i)
      if (name[i] < '0' || name[i] > '9') return false;
    return true;
  };
  if (dot == std::string::npos || !allDigits(prefix.size(), dot) || !allDigits(dot + 1, name.size())) return 0;
  return std::strtol(name.c_str() + prefix.size(), nullptr, 10);
}

// A process that cannot be signalled for want of permission still runs.
bool processGone(long pid) {
  return pid > 0 && pid <= INT_MAX && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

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
    // The target's directory part, its final slash included.
    const std::string directory = target_.substr(0, target_.size() - baseNameOf(target_).size());
    const std::string stem = directory + temporaryStem(target_) + TEMPORARY_MARK + std::to_string(getpid()) + ".";
    for (int attempt = 0; attempt < 100 && !file_.isOpen(); ++attempt) {
      temporary_ = stem + std::to_string(counter++);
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

void FileReplacement::removeStaleTemporaries(const std::vector<std::string>& targets) {
  std::map<std::string, std::set<std::string>> stems;
  for (const std::string& target : targets) stems[directoryOf(target)].insert(temporaryStem(target));
  const long self = static_cast<long>(getpid());
  for (const auto& [directory, wanted] : stems) {
    const std::unique_ptr<DIR, DirectoryClose> stream(opendir(directory.c_str()));
    if (!stream) continue;
    while (const dirent* entry = readdir(stream.get())) {
      const std::string name = entry->d_name;
      const std::size_t mark = name.rfind(TEMPORARY_MARK);
      if (mark == std::string::npos || wanted.count(name.substr(0, mark)) == 0) continue;
      const long owner = temporaryOwner(name, name.substr(0, mark));
      if (owner != self && processGone(owner)) ::unlink((directory + "/" + name).c_str());
    }
  }
}

// The rename lives in the directory: without this it may not survive a power cut.
int FileReplacement::syncDirectory() {
  UniqueFd entries(::open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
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
