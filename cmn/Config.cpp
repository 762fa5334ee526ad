/*
 * Reads, changes and writes two property files, CONNECT and BASE, in a process-wide root data
 * directory that must be set before a load. A load lays the defaults and then the file's keys over
 * those in memory, under a file lock. A shared load gives the lock up at once; an exclusive one
 * keeps it in hold, and store refuses to write without it. Getters and setters touch only the keys
 * in memory. While a thread has a ReadOnce, its shared loads reuse what was read from an unchanged
 * file.
 */
#include "cmn/Config.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "HostProcess.h"
#include "cmn/FileLock.h"
#include "cmn/Guard.h"
#include "cmn/TextUtil.h"
#include "cmn/VeskLog.h"
#include "cmn/VeskMessage.h"
#include "cmn/VeskUtil.h"
#include "cmn/internal/ErrorPolicy.h"
#include "cmn/internal/FileLockHold.h"
#include "cmn/internal/WriteFailure.h"

namespace veskl {
namespace {

const std::string UNEXPECTED = "Unexpected exception";

// Runs an operation and turns any foreign exception into GenInternalError.
template <typename Body>
auto mapped(const std::string& method, Body&& body) -> decltype(body()) {
  return mapForeignExceptions(Config::CLASS, method, VeskMessage::GenInternalError, UNEXPECTED, body);
}

bool isDirectory(const std::string& path) {
  // stat follows symbolic links, so a link to a directory passes; a path that cannot be examined
  // counts as no directory.
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A hold of the file's lock, or CmnConfigFileLocked.
FileLockHold takeHold(const std::string& path, bool exclusive, bool wait) {
  // Failures are reported under this name whichever method asked for the lock.
  static const std::string METHOD = "lock()";
  return mapped(METHOD, [&] {
    FileLockHold taken(FileLock::getFileLock(path), exclusive, wait);
    if (!taken)
      throwVeskException(Config::CLASS, METHOD, VeskMessage::CmnConfigFileLocked,
                         path + " " + VeskMessage::getString("requestingLock") + " " + (exclusive ? "1" : "0"));
    return taken;
  });
}

// An exclusive hold stays for store or unlock; a shared one is given up at once and stays
// only when giving it up failed.
std::unique_ptr<FileLockHold> holdToKeep(FileLockHold taken, bool exclusive) {
  // For an exclusive hold the && stops before release(), so the lock is still held when it is
  // moved into the result.
  if (!exclusive && taken.release()) return nullptr;
  return std::make_unique<FileLockHold>(std::move(taken));
}

bool holdsExclusiveLock(const std::unique_ptr<FileLockHold>& hold) {
  return hold && hold->isExclusive() && hold->lock()->isLocked();
}

// The files read under this thread's ReadOnce, by path; null while it has none.
thread_local std::map<std::string, Config::ReadOnce::File>* readOnceFiles = nullptr;

// Which file a path names and its size and time; "" when it cannot be examined. A property
// file is replaced by a rename, so a new version shows as a new inode.
std::string versionOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::string();
  // Device 5, inode 12, size 300 and time 7 s 9 ns give "5:12:300:7.9". The nanoseconds are not
  // padded, so the text serves to test for equality, not to order versions.
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + ":" + std::to_string(status.st_size) +
         ":" + std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
}

}  // namespace

// Only a thread's outermost ReadOnce lends its map. A nested one finds the pointer set and stays
// inactive, so its end leaves the outer map in use. The pointer is per thread, so a ReadOnce has
// to end on the thread that began it.
Config::ReadOnce::ReadOnce() : active_(readOnceFiles == nullptr) {
  if (active_) readOnceFiles = &files_;
}

Config::ReadOnce::~ReadOnce() {
  if (active_) readOnceFiles = nullptr;
}

LockWrapper Config::SYNCOBJ;
std::string Config::rootDataDirectory_;
double Config::version_ = 1.0501;
std::map<std::string, std::string> Config::propFileMap_;
// Statics of one source file are initialized in the order of their definitions, so this line must
// stay below propFileMap_: the fill needs a constructed map. The int exists only to have an
// initializer that makes the call.
int Config::dummy_ = Config::fillPropFileMap();

int Config::fillPropFileMap() {
  const std::string* const base[] = {&CONNECTIVITY_CONFIG_DIR,
                                     &DESTINATION_MAXIMUM,
                                     &DOWNLOAD_MAX_RETRIES,
                                     &DOWNLOAD_RETRY_WAIT_TIME,
                                     &DOWNLOAD_READ_TIMEOUT,
                                     &DOWNLOAD_SET_NEW_DATE,
                                     &DOWNLOAD_HTTP_BUFFER_SIZE,
                                     &DOWNLOAD_CONCURRENT_TASKS_NUM,
                                     &PREFER_EDGE,
                                     &EDGE_STR,
                                     &INVENTORY_COLLECTION_CONFIG_DIR,
                                     &LOG_DIR,
                                     &PRODUCT_DIR,
                                     &REQUEST_TIMEOUT,
                                     &RETRY_WAIT_INTERVAL,
                                     &RETRY_COUNT,
                                     &WS_TRACE_LEVEL,
                                     &WS_TRACE_PROP_FILE,
                                     &TRACE_FILTER,
                                     &TRACE_LEVEL,
                                     &TRACELOG_MAXSIZE_MB,
                                     &UPLOAD_READ_TIMEOUT,
                                     &UPLOAD_CONNECTION_TIMEOUT,
                                     &UPLOAD_MAX_RETRIES,
                                     &UPLOAD_RETRY_WAIT_TIME,
                                     &PR_GET_MAX_TRIED,
                                     &SERVICE_UNAVAILABLE_MAX_WAIT_TIME,
                                     &PROFILE_PRODUCT_UPDATED};
  // An entry whose text ends in "_" stands for a family of numbered keys; lookupFileName finds it
  // after cutting the number off.
  const std::string* const connect[] = {&DIRECT_LAN_CONNECT_ALLOWED,
                                        &DIRECT_LAN_CONNECT_ENABLED,
                                        &DIRECT_LAN_CONNECT_PRIORITY,
                                        &HTTP_PROXY_CONNECT_ALLOWED,
                                        &REQUIRE_SECURE_CONNECTION,
                                        &CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED,
                                        &CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_,
                                        &CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_,
                                        &CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_,
                                        &CUSTOMER_SUPPLIED_HTTP_PROXY_USERID_,
                                        &CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_,
                                        &SUPT_TRANSPORT_HTTP,
                                        &SUPT_TRANSPORT_HTTPS,
                                        &MAX_CONNECTIVITY_CFG_LIST_SIZE,
                                        &PATH_ESTABLISHMENT_TIMEOUT,
                                        &PATH_ESTABLISHMENT_RETRIES,
                                        &PATH_ACTIVE_INTERVAL,
                                        &PATH_FAILED_DURATION,
                                        &ROUTE_ENTRY_TIMEOUT,
                                        &COUNTRY_REGION,
                                        &STATE_PROVINCE,
                                        &SP_SSL_TRUSTLIST_TYPE,
                                        &SP_SSL_TRUSTLIST_LOCATION,
                                        &SP_UPDATE_INTERVAL,
                                        &SP_UPDATE_INIT,
                                        &SP_LOCATION_DEFINITION_FILE,
                                        &SP_LOCATION_URL,
                                        &SP_SCOPED_HTTP_PROXY_ENABLED,
                                        &SP_SCOPED_HTTP_PROXY_PROVIDER_PRIORITY_,
                                        &SP_SCOPED_HTTP_PROXY_LOCATION_,
                                        &SP_SCOPED_HTTP_PROXY_PORT_,
                                        &SP_SCOPED_HTTP_PROXY_USERID_,
                                        &SP_SCOPED_HTTP_PROXY_PASSWORD_HANDLE_};
  // emplace leaves an existing entry alone, so a key listed in both tables would stay with BASE.
  for (const std::string* key : base) propFileMap_.emplace(*key, BASE);
  for (const std::string* key : connect) propFileMap_.emplace(*key, CONNECT);
  return 0;
}

Config::Config() = default;

Config::Config(std::string file) { load(std::move(file), false); }

// The hold is not copied: it belongs to the object that took it. A copy can read and change its
// keys, but needs an exclusive load of its own before it can store.
Config::Config(const Config& other) : fileName(other.fileName), filePath(other.filePath), props(other.props) {}

Config& Config::operator=(const Config& other) {
  if (this == &other) return *this;
  // The hold belongs to the file loaded so far, so it is given up before the names change to those
  // of the other object.
  forgetHold();
  fileName = other.fileName;
  filePath = other.filePath;
  props = other.props;
  return *this;
}

Config::Config(Config&& other) noexcept
    : fileName(std::move(other.fileName)),
      filePath(std::move(other.filePath)),
      props(std::move(other.props)),
      hold(std::move(other.hold)) {}

Config& Config::operator=(Config&& other) noexcept {
  if (this == &other) return *this;
  forgetHold();
  fileName = std::move(other.fileName);
  filePath = std::move(other.filePath);
  props = std::move(other.props);
  // The right to store moves along with the keys; the source is left with a null hold.
  hold = std::move(other.hold);
  return *this;
}

Config::~Config() { forgetHold(); }

// A hold left behind (a caller that threw between load and store) would otherwise stay in the
// process-wide lock object for good.
void Config::forgetHold() noexcept {
  if (!hold) return;
  // This runs in the destructor and in a noexcept assignment, where an exception would end the
  // process. Whatever is thrown here is dropped, and the hold is reset in either case.
  try {
    Guard sync(&SYNCOBJ);
    hold->release();
  } catch (...) {
  }
  hold->abandon();
  hold.reset();
}

double Config::getVersion() { return version_; }

// The provider "abc" gives "_abc.", and its key "k" is then kept as "_abc.k". The listing, look-up
// and removal of providers all rely on this form.
std::string Config::bldSpName(std::string sp) { return "_" + sp + "."; }

// Tells which file a key belongs to, or "" for an unknown one. A numbered key is found by its
// prefix: "A_12" is not in the map itself, is split after its last underscore into "A_" and "12",
// and gets the file of "A_". "A_x" gives "" because "x" is not a number.
std::string Config::lookupFileName(std::string key) {
  const auto found = propFileMap_.find(key);
  if (found != propFileMap_.end() && !found->second.empty()) return found->second;
  const std::size_t underscore = key.rfind('_');
  if (underscore == std::string::npos) return "";
  const std::string index = key.substr(underscore + 1);
  if (!std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; })) return "";
  const auto prefix = propFileMap_.find(key.substr(0, underscore + 1));
  return prefix == propFileMap_.end() ? "" : prefix->second;
}

// Works on a copy, so the object's own keys stay as they are. In the copy, defaults replace values
// already present, while keys without a default are kept.
Properties Config::defaultProps(std::string file) {
  Properties copy = props;
  writeDefaults(copy, file);
  return copy;
}

void Config::writeDefaults(Properties& set, const std::string& file) {
  if (file == CONNECT) {
    // Built once: every load of the file writes them.
    static const std::vector<std::pair<std::string, std::string>> defaults = [this] {
      const std::string dravik = bldSpName(SP_DRAVIK);
      return std::vector<std::pair<std::string, std::string>>{{DIRECT_LAN_CONNECT_ALLOWED, YES},
                                                              {DIRECT_LAN_CONNECT_ENABLED, YES},
                                                              {DIRECT_LAN_CONNECT_PRIORITY, "10"},
                                                              {HTTP_PROXY_CONNECT_ALLOWED, YES},
                                                              {REQUIRE_SECURE_CONNECTION, NO},
                                                              {CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED, NO},
                                                              {SUPT_TRANSPORT_HTTP, YES},
                                                              {SUPT_TRANSPORT_HTTPS, YES},
                                                              {PATH_ESTABLISHMENT_TIMEOUT, "60"},
                                                              {PATH_ESTABLISHMENT_RETRIES, "3"},
                                                              {MAX_CONNECTIVITY_CFG_LIST_SIZE, "10"},
                                                              {PATH_ACTIVE_INTERVAL, "15"},
                                                              {PATH_FAILED_DURATION, "5"},
                                                              {ROUTE_ENTRY_TIMEOUT, "2880"},
                                                              {dravik + SP_SSL_TRUSTLIST_TYPE, "PEM"},
                                                              {dravik + SP_SCOPED_HTTP_PROXY_ENABLED, NO},
                                                              {dravik + SP_UPDATE_INTERVAL, "30"},
                                                              {dravik + SP_UPDATE_INIT, NO}};
    }();
    for (const auto& [key, value] : defaults) set.setProperty(key, value);
  } else if (file == BASE) {
    set.setProperty(PR_GET_MAX_TRIED, "4");
  }
}

// Does not wait: a lock held elsewhere makes the load fail with CmnConfigFileLocked.
void Config::load(std::string file, bool exclusive) { load(std::move(file), exclusive, false); }

void Config::load(std::string file, bool exclusive, bool wait) {
  static const std::string METHOD = "load()";
  // getRootDataDirectory takes SYNCOBJ again below, so this code relies on a lock that its holding
  // thread can enter more than once.
  Guard sync(&SYNCOBJ);
  if (file.empty()) throwVeskException(CLASS, METHOD, VeskMessage::GenParameterError, "inputFile (\"\")");
  if (getRootDataDirectory().empty()) throwVeskException(CLASS, METHOD, VeskMessage::CmnNoRootDataDirectory, "");
  // One object holds the lock of one file at a time. Loading the same file again is allowed;
  // another file needs an unlock first.
  if (hold && file != fileName)
    throwVeskException(CLASS, METHOD, VeskMessage::CmnConfigInterfaceError,
                       VeskMessage::getString("configFileMustUnlock") + " " + fileName + ": " + file);
  mapped(METHOD, [&] {
    // Only a plain shared load may use the files already read. An exclusive load must take the
    // lock, and an object with a hold goes on to the steps below, which deal with that hold.
    if (readOnceFiles != nullptr && !exclusive && !hold) {
      loadOnce(file, *readOnceFiles);
      return;
    }
    const std::string path = setCurrentPathName(file);
    // An exclusive hold this object already has on the file serves the new load as well.
    FileLockHold taken;
    if (!holdsExclusiveLock(hold)) {
      // Gets rid of a hold that an earlier shared load failed to give up. If it still cannot be
      // released, this throws before a new lock is asked for.
      unlock(false);
      taken = takeHold(path, exclusive, wait);
    }
    // The same set as defaultProps(fileName) gives, without copying the keys already in memory.
    writeDefaults(props, fileName);
    // The file is read after the defaults are written, so its values win. With a default of "60"
    // and "90" in the file, the key ends up as "90".
    props.load(path.c_str());
    // takeHold throws rather than return an empty hold, so an empty one here means the exclusive
    // hold from before served this load. It stays in place.
    if (!taken) return;
    hold = holdToKeep(std::move(taken), exclusive);
    // A shared hold is still here only when its release failed. It is kept in the object, so that
    // a later load or the destructor can try again, and the failure is reported.
    if (hold && !exclusive) throwVeskException(CLASS, "unlock(bool)", VeskMessage::GenInternalError, "unlock fail");
  });
  VESK_EXIT(CLASS, METHOD);
}

void Config::loadOnce(const std::string& file, std::map<std::string, ReadOnce::File>& files) {
  // The version is taken before the file is read. If the file is replaced in between, the newer
  // content is filed under the older version; the next load then sees a difference and reads
  // again. Taken after the read, the version could vouch for content that was never read.
  const std::string version = versionOf(getRootDataDirectory() + "/" + file);
  auto found = files.find(getRootDataDirectory() + "/" + file);
  // An empty version means the file could not be examined, so it never counts as a match, even
  // against another empty one.
  if (found == files.end() || version.empty() || found->second.version != version) {
    const std::string path = setCurrentPathName(file);
    FileLockHold taken = takeHold(path, false, false);
    ReadOnce::File read{version, Properties(), Properties()};
    read.keys.load(path.c_str());
    // Two sets are kept: keys is the bare file, for laying over an object that has keys already;
    // loaded has the defaults beneath it, for an object that has none.
    overDefaults(read.loaded, file, read.keys);
    hold = holdToKeep(std::move(taken), false);
    // Throws before the insert, so a read whose lock was not given up is not offered to later
    // loads.
    if (hold) throwVeskException(CLASS, "unlock(bool)", VeskMessage::GenInternalError, "unlock fail");
    found = files.insert_or_assign(path, std::move(read)).first;
  } else {
    // This version was read already: the name was checked then, and the file is not opened again.
    fileName = file;
    filePath = found->first;
  }
  // As a read of the file over the keys in memory: its keys in the file's order take its values.
  if (props.values.empty())
    props = found->second.loaded;
  else
    overDefaults(props, fileName, found->second.keys);
  // No file was read into props itself here, and save() is given no path, so the path is recorded
  // by hand.
  props.fileName = found->first;
}

void Config::overDefaults(Properties& set, const std::string& file, const Properties& keys) {
  writeDefaults(set, file);
  // The keys go in after the defaults and so replace them, as in a direct read of the file. Each
  // name in keyOrder must also be in values, or at() throws.
  for (const std::string& key : keys.keyOrder) set.put(key, keys.values.at(key));
}

// Accepts just the two known file names, so a caller cannot reach another path through this class.
// The file must exist already; a load does not create it.
std::string Config::setCurrentPathName(std::string file) {
  static const std::string METHOD = "setCurrentPathName()";
  if (file != CONNECT && file != BASE) throwVeskException(CLASS, METHOD, VeskMessage::CmnConfigInterfaceError, "");
  fileName = file;
  const std::string path = getRootDataDirectory() + "/" + fileName;
  if (!isFileExist(path)) throw VeskException(VeskMessage::CmnConfigInterfaceError, path);
  filePath = path;
  return path;
}

void Config::lock(std::string path, bool exclusive, bool wait) {
  // takeHold throws when the lock is not to be had, so the hold kept so far is replaced only once
  // the new one is taken.
  FileLockHold taken = takeHold(path, exclusive, wait);
  hold = std::make_unique<FileLockHold>(std::move(taken));
}

void Config::unlock() {
  static const std::string METHOD = "unlock()";
  Guard sync(&SYNCOBJ);
  // Releases in the mode in which the hold was taken. Without a hold this does nothing, so a
  // repeated unlock is no error. The keys stay in memory and can still be read, but no longer
  // stored.
  if (hold) releaseHold(hold->isExclusive(), METHOD);
}

void Config::unlock(bool exclusive) {
  static const std::string METHOD = "unlock(bool)";
  releaseHold(exclusive, METHOD);
}

void Config::releaseHold(bool exclusive, const std::string& methodName) {
  if (!hold) return;
  // On failure the hold is kept, so a later call can try again.
  if (!hold->release(exclusive)) throwVeskException(CLASS, methodName, VeskMessage::GenInternalError, "unlock fail");
  hold.reset();
}

void Config::store(bool unlockAfter) {
  static const std::string METHOD = "store()";
  Guard sync(&SYNCOBJ);
  // Called after a successful save, and also handed to mapForeignExceptions below. A second call
  // after a successful release finds no hold and does nothing. With unlockAfter false the hold
  // stays, and the caller can change more keys and store again.
  const auto giveUp = [&] {
    if (unlockAfter) unlock();
  };
  mapForeignExceptions(
      CLASS, METHOD, VeskMessage::GenInternalError, UNEXPECTED,
      [&] {
        VESK_ENTRY(CLASS, METHOD);
        verifyConfigLoaded();
        // hold says what this object took; lock() gives the lock object itself, which the whole
        // process shares. Both must still say exclusive, or the file could be written without
        // protection from other users.
        if (!hold || !hold->isExclusive() || !hold->lock()->isExclusiveLock() || !hold->lock()->isLocked())
          throwVeskException(CLASS, METHOD, VeskMessage::CmnConfigInterfaceError,
                             VeskMessage::getString("cannotStore") + " " + filePath);
        saveProperties(METHOD);
        // Later loads of this thread under a ReadOnce read what was just stored.
        if (readOnceFiles != nullptr) readOnceFiles->erase(filePath);
        giveUp();
        VESK_EXIT(CLASS, METHOD);
      },
      giveUp);
}

// A write that failed is reported with its cause; other failures stay unexpected.
void Config::saveProperties(const std::string& methodName) {
  try {
    props.save();
  } catch (const WriteFailure& e) {
    throwVeskException(CLASS, methodName, VeskMessage::GenInternalError, e.what());
  }
}

void Config::verifyConfigLoaded() {
  if (fileName.empty()) throw VeskException(VeskMessage::CmnConfigInterfaceError, "configNotLoaded");
}

// With an empty sp it is enough that a file is loaded. A provider name also demands CONNECT, the
// one file that has provider keys.
void Config::verifyConfigLoaded(std::string sp) {
  static const std::string METHOD = "verifyConfigLoaded()";
  verifyConfigLoaded();
  if (!sp.empty() && fileName != CONNECT)
    throwVeskException(CLASS, METHOD, VeskMessage::CmnConfigInterfaceError, VeskMessage::getString("configNotConn"));
}

std::string Config::getRootDataDirectory() {
  // The string is copied while the lock is held, so the caller can use its copy while another
  // thread sets a new directory.
  Guard sync(&SYNCOBJ);
  return rootDataDirectory_;
}

void Config::setRootDataDirectory(std::string dir) {
  static const std::string METHOD = "setRootDataDirectory()";
  Guard sync(&SYNCOBJ);
  mapped(METHOD, [&] {
    if (dir.empty()) throwVeskException(CLASS, METHOD, VeskMessage::GenParameterError, "dir (\"\")");
    // All checks come before the assignment, so a refused directory leaves the former one in
    // force.
    if (!isDirectoryExist(dir) || !isDirectory(dir))
      throwVeskException(CLASS, METHOD, VeskMessage::CmnNoRootDataDirectory, "dirNotFound " + dir);
    if (!isDirectoryRW(dir))
      throwVeskException(CLASS, METHOD, VeskMessage::GenParameterError,
                         "dir " + dir + " is not both readable and writable");
    rootDataDirectory_ = dir;
    VESK_TRACE(INFO, CLASS, METHOD, "OS version: " + getOperatingSystemType() + " " + getOperatingSystemVersion() + ".",
               nullptr);
    if (traceEnabled(TraceLevel::INFO)) {
      std::ostringstream text;
      text << "RootDataDirectory: " << dir << ". vesk version: " << getVersion() << ".";
      VESK_TRACE(INFO, CLASS, METHOD, text.str(), nullptr);
    }
  });
  // Has to follow the assignment, since it loads BASE from the new directory. It stands outside
  // mapped and handles its failures itself: trouble with the trace settings does not undo the
  // directory.
  enableWsTrace();
}

void Config::enableWsTrace() {
  static const std::string METHOD = "setRootDataDirectory()";
  traceFailures(TraceLevel::WARNING, CLASS, METHOD, "Error activating WS trace.", [] {
    Config base(BASE);
    if (!stringEqualsIgnoreCase(base.getProperty(WS_TRACE_LEVEL), "ON")) return;
    const std::string propFile = base.getProperty(WS_TRACE_PROP_FILE);
    if (propFile.empty()) return;
    VESK_TRACE(INFO, CLASS, METHOD, "Enabling WS trace: " + propFile, nullptr);
    const Properties trace((getRootDataDirectory() + "/" + propFile).c_str());
    const std::string traceFile = trace.getProperty("traceFileName");
    if (traceFile.empty()) return;
    const std::string path = getRootDataDirectory() + "/" + traceFile;
    // A path that is too long is cut to leave room for the final NUL: with an array of 256 bytes,
    // a path of 300 gives 255 bytes and the NUL at index 255.
    const std::size_t length = std::min(path.size(), sizeof(g_TraceLogFile) - 1);
    std::memcpy(g_TraceLogFile, path.data(), length);
    g_TraceLogFile[length] = '\0';
  });
}

std::string Config::scopedKey(const std::string& sp, const std::string& key) {
  return sp.empty() ? key : bldSpName(sp) + key;
}

std::string Config::getProperty(std::string sp, std::string key) {
  static const std::string METHOD = "getProperty()";
  return mapForeignExceptionsUntraced(VeskMessage::GenParameterError, UNEXPECTED, [&] {
    if (key.empty()) throwVeskException(CLASS, METHOD, VeskMessage::GenParameterError, "property (\"\")");
    verifyConfigLoaded(sp);
    const std::string name = scopedKey(sp, key);
    std::string value = props.getProperty(name);
    if (!value.empty()) value = trim(value);
    VESK_TRACE(INFO, CLASS, METHOD, "File: " + filePath + ". Property: " + name + ". Value:" + value, nullptr);
    return value;
  });
}

// The default also replaces a value that is empty after trimming. It needs all three arguments: a
// call with two strings means provider and key, not key and default.
std::string Config::getProperty(std::string sp, std::string key, std::string defaultValue) {
  std::string value = getProperty(std::move(sp), std::move(key));
  return value.empty() ? defaultValue : value;
}

std::string Config::getProperty(std::string key) { return getProperty("", std::move(key)); }

// Lists the numbers n for which the key prefix + n exists, ascending and up to maximum. For "P_"
// and maximum 10, the keys P_02, P_1, P_10, P_11 and P_2 are met in this order: P_02 is skipped,
// 11 is too large, and 1, 10, 2 are sorted to 1, 2, 10.
std::vector<int> Config::presentIndexes(std::string sp, std::string prefix, int maximum) {
  static const std::size_t MAX_DIGITS = std::to_string(std::numeric_limits<int>::max()).size();
  std::vector<int> found;
  const std::string name = scopedKey(sp, prefix);
  const std::map<std::string, std::string>& all = props.sortedProperties();
  for (auto it = all.lower_bound(name); it != all.end() && startsWith(it->first, name); ++it) {
    const std::string digits = it->first.substr(name.size());
    // A leading zero is refused, so "07" cannot appear as a second 7. The length limit keeps stoll
    // from overflowing: with a 32-bit int it is 10 digits, at most 9999999999, which fits a long
    // long but not an int. Hence the cast waits until after the comparison with maximum.
    if (digits.empty() || digits.size() > MAX_DIGITS || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const long long index = std::stoll(digits);
    if (index <= maximum) found.push_back(static_cast<int>(index));
  }
  std::sort(found.begin(), found.end());
  return found;
}

void Config::setProperty(std::string sp, std::string key, std::string value) {
  static const std::string METHOD = "setProperty()";
  mapped(METHOD, [&] {
    if (key.empty()) throwVeskException(CLASS, METHOD, VeskMessage::GenParameterError, "property (\"\")");
    verifyConfigLoaded(sp);
    // Changes the keys in memory only; the file gets the value at the next store.
    props.setProperty(scopedKey(sp, key), value);
  });
}

void Config::setProperty(std::string key, std::string value) { setProperty("", std::move(key), std::move(value)); }

void Config::setProperties(const std::vector<std::string>* sps, const std::vector<std::string>* keys,
                           const std::vector<std::string>* values, int numProps) {
  static const std::string METHOD = "setProperties()";
  // fail always throws. The checks below depend on that, because they use the pointers tested
  // first.
  const auto fail = [](const std::string& text) {
    throwVeskException(CLASS, METHOD, VeskMessage::GenParameterError, text);
  };
  if (keys == nullptr) fail("property (NULL)");
  if (values == nullptr) fail("value (NULL)");
  if (numProps == 0) fail("numProps (0)");
  // A negative number turns into a huge one and fails the size checks: -1 becomes 4294967295.
  // Vectors longer than numProps are fine; their surplus entries are ignored.
  const auto count = static_cast<std::size_t>(static_cast<unsigned int>(numProps));
  if (sps != nullptr && count > sps->size()) fail("numProps larger than sp size");
  if (count > keys->size()) fail("numProps larger than prop size");
  if (count > values->size()) fail("numProps larger than value size");
  // Null and size errors are found before the first change. An empty key is noticed only when its
  // turn comes, and the entries before it stay set.
  for (std::size_t i = 0; i < count; ++i) {
    if (sps != nullptr) {
      setProperty((*sps)[i], (*keys)[i], (*values)[i]);
    } else {
      setProperty((*keys)[i], (*values)[i]);
    }
  }
}

void Config::setProperties(const std::vector<std::string>* keys, const std::vector<std::string>* values, int numProps) {
  setProperties(nullptr, keys, values, numProps);
}

void Config::removeProperty(std::string sp, std::string key) {
  static const std::string METHOD = "removeProperty()";
  mapped(METHOD, [&] {
    if (key.empty()) throwVeskException(CLASS, METHOD, VeskMessage::GenParameterError, "property (\"\")");
    verifyConfigLoaded(sp);
    props.removeProperty(scopedKey(sp, key));
  });
}

void Config::removeProperty(std::string key) { removeProperty("", std::move(key)); }

void Config::removeServiceProvider(std::string sp) {
  static const std::string METHOD = "removeServiceProvider()";
  mapped(METHOD, [&] {
    if (sp.empty()) throwVeskException(CLASS, METHOD, VeskMessage::GenParameterError, "sp (\"\")");
    verifyConfigLoaded(sp);
    // Every key of the provider goes, also those whose value is empty.
    props.erasePrefixed(bldSpName(sp));
  });
}

std::vector<std::string> Config::listServiceProviders() {
  static const std::string METHOD = "listServiceProviders()";
  return mapped(METHOD, [&] {
    // The name only has to be non-empty here: it makes the check insist on CONNECT, whether or not
    // that provider exists.
    verifyConfigLoaded(SP_DRAVIK);
    // A provider's keys "_" + name + "." + key are one range of the sorted keys: one look-up
    // each. Names holding a byte below "." sort before their range, so the names are sorted last.
    const std::map<std::string, std::string>& all = props.sortedProperties();
    std::vector<std::string> names;
    auto at = all.lower_bound("_");
    while (at != all.end() && startsWith(at->first, "_")) {
      const std::size_t dot = at->first.find('.', 1);
      // For a key without a dot, dot - 1 is still a huge count, so substr takes everything after
      // the "_".
      names.push_back(at->first.substr(1, dot - 1));
      // "/" is the byte right after ".", so the search for "_abc/" lands behind all keys that
      // begin with "_abc.". A key without a dot has no such range and is passed singly.
      at = dot == std::string::npos ? std::next(at) : all.lower_bound(at->first.substr(0, dot) + "/");
    }
    std::sort(names.begin(), names.end());
    // unique drops only neighbours, so it needs the sort before it. Doubles arise when "_abc" and
    // "_abc.k" both exist.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
  });
}

// Gives the answer that searching the result of listServiceProviders would give, but with two
// look-ups instead of building the list.
bool Config::serviceProviderExists(std::string sp) {
  static const std::string METHOD = "serviceProviderExists()";
  if (sp.empty()) throwVeskException(CLASS, METHOD, VeskMessage::GenParameterError, "sp (\"\")");
  // Failures are reported as the listing reported them.
  static const std::string LISTING = "listServiceProviders()";
  return mapped(LISTING, [&] {
    verifyConfigLoaded(SP_DRAVIK);
    // A name is what stands between "_" and the first ".".
    if (sp.find('.') != std::string::npos) return false;
    const std::map<std::string, std::string>& all = props.sortedProperties();
    const std::string prefix = bldSpName(sp);
    const auto at = all.lower_bound(prefix);
    // The first key not below the prefix starts with it if any key does. The second test drops the
    // "." and looks for the bare key "_" + sp, which the listing counts as a provider too.
    return (at != all.end() && startsWith(at->first, prefix)) || all.count(prefix.substr(0, prefix.size() - 1)) > 0;
  });
}

}  // namespace veskl
