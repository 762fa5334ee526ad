#include "cmn/internal/WorkerConnections.h"

namespace veskl {

namespace {

// A share without one of its parts would still work, with that cache per handle.
CURLSH* newShare() {
  CURLSH* share = curl_share_init();
  if (share == nullptr) return nullptr;
  for (const curl_lock_data part : {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION})
    curl_share_setopt(share, CURLSHOPT_SHARE, part);
  return share;
}

}  // namespace

WorkerConnections::WorkerConnections()
    : share_(CurlHolder::libcurlAvailable() ? newShare() : nullptr),
      driver_(CurlHolder::libcurlAvailable() ? curl_multi_init() : nullptr) {}

WorkerConnections::~WorkerConnections() = default;

void WorkerConnections::prepare(HttpURLConnection* connection) {
  bool known = false;
  for (const HttpURLConnection::Settings& read : settings_) known = known || connection->useSettings(read);
  if (!known) {
    settings_.push_back(connection->readSettings());
    connection->useSettings(settings_.back());
  }
  connection->shareCaches(share_.get(), driver_.get());
}

}  // namespace veskl
