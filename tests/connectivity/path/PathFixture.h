// A root data directory with a connectivity file, the default provider's local location
// definition file, and what opening a path hands the path: the loaded configuration, the
// location definition and a destination at a literal loopback address.
#pragma once

#include <memory>
#include <string>

#include "cmn/Config.h"
#include "common/RootDataDir.h"
#include "conn/ConnectivityPath.h"
#include "conn/DestinationEntry.h"
#include "conn/LocationDefinition.h"

namespace vesktest {

// The local copy of the default provider, with one "Profile" destination.
extern const char* const LOCAL_LOCATION_FILE;

class PathFixture {
 public:
  explicit PathFixture(const std::string& connect);

  // The local location definition file of the default provider.
  std::string localFile() const;
  // Builds a path to the destination with the loaded configuration and location definition.
  veskl::ConnectivityPath open(const veskl::DestinationEntry& destination) const;
  veskl::ConnectivityPath open() const { return open(destination); }
  // A new configuration file; the loaded configuration (the path's retry setting) stays.
  void rewriteConnect(const std::string& connect) const { root.writeConnect(connect); }

  RootDataDir root;
  std::unique_ptr<veskl::Config> config;
  std::unique_ptr<veskl::LocationDefinition> location;
  veskl::DestinationEntry destination;
};

// The tried candidates in order, one word each as "L10" (direct LAN of priority 10),
// "C20 proxy1:3128" (customer proxy) or "S30 host:port" (provider-scoped proxy).
std::string describeCandidate(const veskl::CandidatePath& candidate);
std::string describeTried(const veskl::ConnectivityPath& path);

}  // namespace vesktest
