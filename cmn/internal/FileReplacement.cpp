#include "cmn/internal/FileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>

namespace veskl {
namespace {

// Room kept in a fresh name for the process id, "." and the counter, so that every process
// cuts a long prefix at the same place.
constexpr std::size_t NUMBERS_ROOM = 22;
// Written data handed to the disk while more arrives.
constexpr std::uint64_t FLUSH_STEP = 8u << 20;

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

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// The directory and the last part of a prefix, that part cut to leave room for the numbers.
struct SplitPrefix {
  std::string directory;
  std::string name;
};

SplitPrefix splitPrefix(const std::string& prefix) {
  const std::size_t slash = prefix.rfind('/');
  SplitPrefix split{slash == std::string::npos ? std::string() : prefix.substr(0, slash + 1),
                    slash == std::string::npos ? prefix : prefix.substr(slash + 1)};
  if (split.name.size() > NAME_MAX - NUMBERS_ROOM) split.name.resize(NAME_MAX - NUMBERS_ROOM);
  return split;
}

// The writer's process id of a fresh name's rest ("<pid>.<n>"), or 0 when it is not one.
pid_t writerOf(const std::string& rest) {
  const std::size_t dot = rest.find('.');
  if (dot == 0 || dot == std::string::npos || dot > 10 || dot + 1 == rest.size()) return 0;
  if (rest.find_first_not_of("0123456789", dot + 1) != std::string::npos) return 0;
  if (rest.find_first_not_of("0123456789") != dot) return 0;
  const long long pid = std::stoll(rest.substr(0, dot));
  return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

std::function<void(const std::string&)>& beforeCommitHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// Ended in this process's view; a writer seen only in another namespace still holds its lock.
bool hasEnded(pid_t pid) { return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

FileReplacement::FileReplacement(std::string target, std::string temporary)
    : target_(std::move(target)), temporary_(std::move(temporary)) {
  if (temporary_.empty()) freshPrefix_ = freshPrefixOf(target_);
}

FileReplacement::FileReplacement(std::string target, FreshName fresh)
    : target_(std::move(target)), freshPrefix_(std::move(fresh.prefix)) {}

FileReplacement::~FileReplacement() {
  file_ = UniqueFd();
  // Removed while still locked, so that no one takes it for a dead writer's file meanwhile.
  if (created_ && !committed_) std::remove(temporary_.c_str());
}

int FileReplacement::fail(int error) {
  if (error_ == 0) error_ = error;
  return error_;
}

int FileReplacement::createFresh() {
  static std::atomic<unsigned> counter{0};
  const SplitPrefix split = splitPrefix(freshPrefix_);
  const std::string prefix = split.directory + split.name + std::to_string(getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = prefix + std::to_string(counter++);
    file_ = UniqueFd(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file_.isOpen()) break;
    if (errno != EEXIST) return lastError();
  }
  if (!file_.isOpen()) return EEXIST;
  created_ = true;
  while (flock(file_.get(), LOCK_EX) != 0)
    if (errno != EINTR) return lastError();
  hold_ = UniqueFd(::fcntl(file_.get(), F_DUPFD_CLOEXEC, 0));
  return hold_.isOpen() ? 0 : lastError();
}

int FileReplacement::open(bool keepAttributes) {
  if (!freshPrefix_.empty()) {
    if (const int error = createFresh()) return fail(error);
  } else {
    file_ = UniqueFd(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file_.isOpen()) return fail(lastError());
    created_ = true;
  }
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
  if (!writeAll(file_.get(), data, size)) return fail(lastError());
  written_ += size;
  if (written_ - flushed_ >= FLUSH_STEP) startFlush();
  return 0;
}

void FileReplacement::startFlush() {
  if (!file_.isOpen() || written_ == flushed_) return;
  // Only a start: a failure shows in the flush of finish.
  (void)sync_file_range(file_.get(), static_cast<off64_t>(flushed_), static_cast<off64_t>(written_ - flushed_),
                        SYNC_FILE_RANGE_WRITE);
  flushed_ = written_;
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
  if (beforeCommitHook()) beforeCommitHook()(temporary_);
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(lastError());
  committed_ = true;
  hold_ = UniqueFd();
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
  removeAbandonedFiles(freshPrefixOf(target));
  FileReplacement replacement(target);
  if (const int error = replacement.open(keepAttributes)) return error;
  replacement.write(content);
  if (const int error = replacement.finish()) return error;
  return replacement.commit();
}

void setBeforeCommitHook(std::function<void(const std::string& temporary)> hook) {
  beforeCommitHook() = std::move(hook);
}

namespace {

// The cut prefixes of one directory, each with what runs before one of its files is removed.
using PrefixActions = std::map<std::string, const std::function<void(int fd)>*>;

// Removes, in one pass over directory, the files whose names are one of the prefixes followed
// by a dead writer's numbers.
void removeAbandonedIn(const std::string& directory, const PrefixActions& names) {
  const std::unique_ptr<DIR, DirCloser> entries(opendir(directory.empty() ? "." : directory.c_str()));
  if (!entries) return;
  while (const dirent* entry = readdir(entries.get())) {
    const std::string name = entry->d_name;
    const std::size_t digits = name.find_last_not_of("0123456789.");
    if (digits == std::string::npos) continue;
    // The prefix ends before the writer's numbers; a prefix may end in digits itself.
    pid_t writer = 0;
    const std::function<void(int fd)>* beforeRemoval = nullptr;
    for (std::size_t end = digits + 1; end <= name.size() && writer == 0; ++end) {
      const auto found = names.find(name.substr(0, end));
      if (found == names.end()) continue;
      writer = writerOf(name.substr(end));
      beforeRemoval = found->second;
    }
    if (writer == 0 || !hasEnded(writer)) continue;
    const std::string path = directory + name;
    // Never blocks on a FIFO, never follows a link out of the directory.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    struct stat named {};
    if (!file.isOpen() || fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    if (flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
    // Another cleaner may have removed it and a new writer taken the name meanwhile.
    if (stat(path.c_str(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev) continue;
    if (beforeRemoval != nullptr && *beforeRemoval) (*beforeRemoval)(file.get());
    std::remove(path.c_str());
  }
}

}  // namespace

void removeAbandonedFiles(const std::string& prefix, const std::function<void(int fd)>& beforeRemoval) {
  removeAbandonedFiles(std::vector<AbandonedPrefix>{{prefix, beforeRemoval}});
}

void removeAbandonedFiles(const std::vector<std::string>& prefixes) {
  std::vector<AbandonedPrefix> plain;
  for (const std::string& prefix : prefixes) plain.push_back({prefix, {}});
  removeAbandonedFiles(plain);
}

void removeAbandonedFiles(const std::vector<AbandonedPrefix>& prefixes) {
  std::map<std::string, PrefixActions> byDirectory;
  for (const AbandonedPrefix& prefix : prefixes) {
    const SplitPrefix split = splitPrefix(prefix.prefix);
    byDirectory[split.directory].emplace(split.name, &prefix.beforeRemoval);
  }
  for (const auto& [directory, names] : byDirectory) removeAbandonedIn(directory, names);
}

}  // namespace veskl
