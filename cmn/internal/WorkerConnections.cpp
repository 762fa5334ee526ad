#include "cmn/internal/WorkerConnections.h"

namespace veskl {

WorkerConnections::WorkerConnections()
    : share_(CurlHolder::libcurlAvailable() ? newCurlShare() : nullptr),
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
