// Access to one of the two property files of the root data directory: load under a shared or
// exclusive file lock, look keys up (optionally scoped to a service provider, with defaults),
// change them in memory and store them back under the exclusive lock.
// An object is used by one thread at a time; loads, stores and unlocks of all objects are
// serialised by SYNCOBJ, which is taken before the file lock of FileLock.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cmn/LockWrapper.h"
#include "cmn/Properties.h"
#include "cmn/VeskExport.h"

namespace veskl {

class FileLockHold;

class VESK_EXPORT Config {
 public:
  // Keys of the base file; each holds its own name, except EDGE_STR.
  inline static const std::string CONNECTIVITY_CONFIG_DIR = "CONNECTIVITY_CONFIG_DIR";
  inline static const std::string DESTINATION_MAXIMUM = "DESTINATION_MAXIMUM";
  inline static const std::string DOWNLOAD_MAX_RETRIES = "DOWNLOAD_MAX_RETRIES";
  inline static const std::string DOWNLOAD_RETRY_WAIT_TIME = "DOWNLOAD_RETRY_WAIT_TIME";
  inline static const std::string DOWNLOAD_READ_TIMEOUT = "DOWNLOAD_READ_TIMEOUT";
  inline static const std::string DOWNLOAD_SET_NEW_DATE = "DOWNLOAD_SET_NEW_DATE";
  inline static const std::string DOWNLOAD_HTTP_BUFFER_SIZE = "DOWNLOAD_HTTP_BUFFER_SIZE";
  inline static const std::string DOWNLOAD_CONCURRENT_TASKS_NUM = "DOWNLOAD_CONCURRENT_TASKS_NUM";
  inline static const std::string PREFER_EDGE = "PREFER_EDGE";
  inline static const std::string EDGE_STR = "Edge_";
  inline static const std::string INVENTORY_COLLECTION_CONFIG_DIR = "INVENTORY_COLLECTION_CONFIG_DIR";
  inline static const std::string LOG_DIR = "LOG_DIR";
  inline static const std::string PRODUCT_DIR = "PRODUCT_DIR";
  inline static const std::string REQUEST_TIMEOUT = "REQUEST_TIMEOUT";
  inline static const std::string RETRY_WAIT_INTERVAL = "RETRY_WAIT_INTERVAL";
  inline static const std::string RETRY_COUNT = "RETRY_COUNT";
  inline static const std::string WS_TRACE_LEVEL = "WS_TRACE_LEVEL";
  inline static const std::string WS_TRACE_PROP_FILE = "WS_TRACE_PROP_FILE";
  inline static const std::string TRACE_FILTER = "TRACE_FILTER";
  inline static const std::string TRACE_LEVEL = "TRACE_LEVEL";
  inline static const std::string TRACELOG_MAXSIZE_MB = "TRACELOG_MAXSIZE_MB";
  inline static const std::string UPLOAD_READ_TIMEOUT = "UPLOAD_READ_TIMEOUT";
  inline static const std::string UPLOAD_CONNECTION_TIMEOUT = "UPLOAD_CONNECTION_TIMEOUT";
  inline static const std::string UPLOAD_MAX_RETRIES = "UPLOAD_MAX_RETRIES";
  inline static const std::string UPLOAD_RETRY_WAIT_TIME = "UPLOAD_RETRY_WAIT_TIME";
  inline static const std::string PR_GET_MAX_TRIED = "PR_GET_MAX_TRIED";
  inline static const std::string SERVICE_UNAVAILABLE_MAX_WAIT_TIME = "SERVICE_UNAVAILABLE_MAX_WAIT_TIME";
  inline static const std::string PROFILE_PRODUCT_UPDATED = "PROFILE_PRODUCT_UPDATED";

  // Keys of the connectivity file. Those ending in "_" are prefixes of indexed keys.
  inline static const std::string DIRECT_LAN_CONNECT_ALLOWED = "DIRECT_LAN_CONNECT_ALLOWED";
  inline static const std::string DIRECT_LAN_CONNECT_ENABLED = "DIRECT_LAN_CONNECT_ENABLED";
  inline static const std::string DIRECT_LAN_CONNECT_PRIORITY = "DIRECT_LAN_CONNECT_PRIORITY";
  inline static const std::string HTTP_PROXY_CONNECT_ALLOWED = "HTTP_PROXY_CONNECT_ALLOWED";
  inline static const std::string REQUIRE_SECURE_CONNECTION = "REQUIRE_SECURE_CONNECTION";
  inline static const std::string CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED = "CUSTOMER_SUPPLIED_HTTP_PROXY_ENABLED";
  inline static const std::string CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_ = "CUSTOMER_SUPPLIED_HTTP_PROXY_PRIORITY_";
  inline static const std::string CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_ = "CUSTOMER_SUPPLIED_HTTP_PROXY_LOCATION_";
  inline static const std::string CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_ = "CUSTOMER_SUPPLIED_HTTP_PROXY_PORT_";
  inline static const std::string CUSTOMER_SUPPLIED_HTTP_PROXY_USERID_ = "CUSTOMER_SUPPLIED_HTTP_PROXY_USERID_";
  inline static const std::string CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_ =
      "CUSTOMER_SUPPLIED_HTTP_PROXY_PASSWORD_HANDLE_";
  inline static const std::string SUPT_TRANSPORT_HTTP = "SUPT_TRANSPORT_HTTP";
  inline static const std::string SUPT_TRANSPORT_HTTPS = "SUPT_TRANSPORT_HTTPS";
  inline static const std::string MAX_CONNECTIVITY_CFG_LIST_SIZE = "MAX_CONNECTIVITY_CFG_LIST_SIZE";
  inline static const std::string PATH_ESTABLISHMENT_TIMEOUT = "PATH_ESTABLISHMENT_TIMEOUT";
  inline static const std::string PATH_ESTABLISHMENT_RETRIES = "PATH_ESTABLISHMENT_RETRIES";
  inline static const std::string PATH_ACTIVE_INTERVAL = "PATH_ACTIVE_INTERVAL";
  inline static const std::string PATH_FAILED_DURATION = "PATH_FAILED_DURATION";
  inline static const std::string ROUTE_ENTRY_TIMEOUT = "ROUTE_ENTRY_TIMEOUT";
  inline static const std::string COUNTRY_REGION = "COUNTRY_REGION";
  inline static const std::string STATE_PROVINCE = "STATE_PROVINCE";
  inline static const std::string SP_SSL_TRUSTLIST_TYPE = "SP_SSL_TRUSTLIST_TYPE";
  inline static const std::string SP_SSL_TRUSTLIST_LOCATION = "SP_SSL_TRUSTLIST_LOCATION";
  inline static const std::string SP_UPDATE_INTERVAL = "SP_UPDATE_INTERVAL";
  inline static const std::string SP_UPDATE_INIT = "SP_UPDATE_INIT";
  inline static const std::string SP_LOCATION_DEFINITION_FILE = "SP_LOCATION_DEFINITION_FILE";
  inline static const std::string SP_LOCATION_URL = "SP_LOCATION_URL";
  inline static const std::string SP_SCOPED_HTTP_PROXY_ENABLED = "SP_SCOPED_HTTP_PROXY_ENABLED";
  inline static const std::string SP_SCOPED_HTTP_PROXY_PROVIDER_PRIORITY_ = "SP_SCOPED_HTTP_PROXY_PROVIDER_PRIORITY_";
  inline static const std::string SP_SCOPED_HTTP_PROXY_LOCATION_ = "SP_SCOPED_HTTP_PROXY_LOCATION_";
  inline static const std::string SP_SCOPED_HTTP_PROXY_PORT_ = "SP_SCOPED_HTTP_PROXY_PORT_";
  inline static const std::string SP_SCOPED_HTTP_PROXY_USERID_ = "SP_SCOPED_HTTP_PROXY_USERID_";
  inline static const std::string SP_SCOPED_HTTP_PROXY_PASSWORD_HANDLE_ = "SP_SCOPED_HTTP_PROXY_PASSWORD_HANDLE_";

  inline static const std::string YES = "YES";
  inline static const std::string NO = "NO";
  inline static const std::string ALL = "*ALL";
  inline static const std::string SEVERE = "SEVERE";
  inline static const std::string WARNING = "WARNING";
  inline static const std::string INFO = "INFO";
  inline static const std::string DEBUGINFO = "DEBUGINFO";
  inline static const std::string OFF = "OFF";
  inline static const std::string BASE = "veskBase.properties";
  inline static const std::string CONNECT = "veskConnect.properties";
  // The default service provider.
  inline static const std::string SP_DRAVIK = "Dravik";
  inline static const std::string CLASS = "veskl::Config";

  static LockWrapper SYNCOBJ;

  // While one lives on a thread, the shared loads of that thread read each property file once
  // for each version of it: the first load reads it as usual, later ones take the keys it read
  // as long as the file is the same file with the same size and time, which one status query
  // tells. For work that loads the same files many times over (one connectivity check). A
  // second one on the same thread while the first lives changes nothing. Not copied; ends on
  // the thread that made it.
  class ReadOnce {
   public:
    ReadOnce();
    ~ReadOnce();
    ReadOnce(const ReadOnce&) = delete;
    ReadOnce& operator=(const ReadOnce&) = delete;

    struct File {
      std::string version;  // device, inode, size and time of the file when it was read
      Properties keys;
      // What a load of this version into an empty object holds: the keys over the defaults.
      Properties loaded;
    };

   private:
    std::map<std::string, File> files_;
    bool active_;
  };

  Config();
  // Reads file with a shared hold, without waiting, and gives the hold up.
  explicit Config(std::string file);
  // A copy takes the keys and the file, never the original's hold.
  Config(const Config& other);
  Config& operator=(const Config& other);
  // Moving hands the hold over.
  Config(Config&& other) noexcept;
  Config& operator=(Config&& other) noexcept;
  // Gives up the hold this object still has.
  virtual ~Config();

  static double getVersion();
  // "_" + sp + ".": the prefix of the keys that belong to provider sp.
  std::string bldSpName(std::string sp);
  // The file a key (or an indexed key "PREFIX_" + digits) belongs to; "" when none.
  static std::string lookupFileName(std::string key);
  // A copy of the keys in memory with the defaults of file written over them.
  Properties defaultProps(std::string file);
  static int fillPropFileMap();

  // exclusive: keep an exclusive hold for store or unlock instead of a shared hold given up at
  // the end; wait: wait for other processes (never for another thread of this process).
  void load(std::string file, bool exclusive, bool wait);
  void load(std::string file, bool exclusive);
  void lock(std::string path, bool exclusive, bool wait);
  // Under SYNCOBJ, gives up the hold this object has.
  void unlock();
  // Gives up one hold of the given kind, without SYNCOBJ.
  void unlock(bool exclusive);
  // Needs the exclusive hold; unlockAfter gives it up afterwards, also on failure.
  void store(bool unlockAfter);
  // Accepts the file name and finds the file; returns its path.
  std::string setCurrentPathName(std::string file);
  void verifyConfigLoaded();
  // As verifyConfigLoaded(), and a non-empty sp needs the connectivity file.
  void verifyConfigLoaded(std::string sp);

  static std::string getRootDataDirectory();
  // Checks and records the directory; switches the web-service trace on when the base file asks.
  static void setRootDataDirectory(std::string dir);

  // Look-ups and changes work in memory only; values come back trimmed of blanks.
  std::string getProperty(std::string sp, std::string key);
  // defaultValue when the value is "".
  std::string getProperty(std::string sp, std::string key, std::string defaultValue);
  std::string getProperty(std::string key);
  // The indices i from 1 to maximum whose indexed key prefix + i (i in decimal, as
  // std::to_string writes it) is present for sp, ascending. Costs what the keys present cost,
  // whatever maximum is.
  std::vector<int> presentIndexes(std::string sp, std::string prefix, int maximum);
  void setProperty(std::string sp, std::string key, std::string value);
  void setProperty(std::string key, std::string value);
  void setProperties(const std::vector<std::string>* sps, const std::vector<std::string>* keys,
                     const std::vector<std::string>* values, int numProps);
  void setProperties(const std::vector<std::string>* keys, const std::vector<std::string>* values, int numProps);
  void removeProperty(std::string sp, std::string key);
  void removeProperty(std::string key);
  // Removes every key of the provider.
  void removeServiceProvider(std::string sp);
  // The providers that have keys, in ascending byte order.
  std::vector<std::string> listServiceProviders();
  bool serviceProviderExists(std::string sp);

 private:
  std::string scopedKey(const std::string& sp, const std::string& key);
  // load() of a shared read under a ReadOnce of this thread.
  void loadOnce(const std::string& file, std::map<std::string, ReadOnce::File>& files);
  void writeDefaults(Properties& set, const std::string& file);
  // The defaults of file into set, then the keys in their order over them.
  void overDefaults(Properties& set, const std::string& file, const Properties& keys);
  void releaseHold(bool exclusive, const std::string& methodName);
  void saveProperties(const std::string& methodName);
  void forgetHold() noexcept;
  static void enableWsTrace();

  static std::map<std::string, std::string> propFileMap_;
  static int dummy_;
  static double version_;
  static std::string rootDataDirectory_;

  std::string fileName;
  std::string filePath;
  Properties props;
  // Null while this object holds no file lock.
  std::unique_ptr<FileLockHold> hold;
};

}  // namespace veskl
