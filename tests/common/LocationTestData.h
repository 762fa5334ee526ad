// Builders of location definition texts for the tests, and the golden files of the location tests.
#pragma once

#include <string>
#include <vector>

#include "common/FileContent.h"

namespace vesktest {

// VESK_TEST_SOURCE_DIR/data/location/name
std::string locationData(const std::string& name);
// One entry; an empty state or port leaves its element out.
std::string entryXml(const std::string& country, const std::string& state, const std::string& destination,
                     const std::string& host = "host.test", const std::string& port = "",
                     const std::vector<std::string>& transports = {}, const std::string& uri = "",
                     const std::string& ipAddress = "");
// A provider file holding the entries in its connection-information block; httpsSupported
// adds the provider's HTTPS flag.
std::string providerXml(const std::vector<std::string>& entries, const std::string& provider = "Dravik",
                        bool httpsSupported = false);

}  // namespace vesktest
