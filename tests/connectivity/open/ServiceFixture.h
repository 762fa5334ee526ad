// A root data directory with a provider's local location definition file, for the tests of
// opening paths, their transports and their destinations.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cmn/VeskException.h"
#include "common/LocationTestData.h"
#include "common/RootDataDir.h"
#include "common/VeskFailure.h"

namespace vesktest {

inline int idOf(const veskl::VeskException& e) { return e.getVeskMessage().getIdAsInt(); }

// The id of the VeskException the call throws; 0 when it returns.
inline int idThrownBy(const std::function<void()>& call) {
  const std::optional<veskl::VeskMessage> failure = veskFailureOf(call);
  return failure ? failure->getIdAsInt() : 0;
}

class ServiceTest : public ::testing::Test {
 protected:
  explicit ServiceTest(const std::string& connect = "", const std::string& base = "") : root(base, connect) {
    root.settleProvider();
  }

  // The provider's local copy, read as it stands.
  void provide(const std::vector<std::string>& entries, bool httpsSupported = false,
               const std::string& provider = "Dravik") const {
    root.write("conn/serviceProvider" + provider + "LocationDefinition.xml",
               providerXml(entries, provider, httpsSupported));
  }
  // The provider's file stays current.
  void writeConnect(const std::string& content) const {
    root.writeConnect(content);
    root.settleProvider();
  }

  RootDataDir root;
};

}  // namespace vesktest
