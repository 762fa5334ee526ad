// A provider file whose second answer starts with a folded header line: the update fails
// without touching the installed file, and the next update installs the new one.
#include <gtest/gtest.h>

#include <string>

#include "cmn/VeskMessage.h"
#include "common/VeskFailure.h"
#include "connectivity/updater/UpdaterFixture.h"

namespace {

class FoldedHeaderTest : public vesktest::UpdaterTest {};

TEST_F(FoldedHeaderTest, TheUpdateFailsAndTheNextOneInstalls) {
  const std::string fresh = providerText("new") + std::string(4096, ' ') + "\n";
  vesktest::PeerResponse whole = file(fresh);
  whole.headers = {{"X-Long", std::string(200, 'a')}};
  vesktest::PeerResponse folded = whole;
  folded.reason = "OK\r\n\tAccess-Control-Allow-Origin: *\r\n\tConnection: Keep-Alive";
  server.routeSequence("/sp.xml", {whole, folded, whole});
  configureDueByAge(server.url("/sp.xml"));
  veskl::ServiceProviderUpdater updater("");
  EXPECT_VESK_FAILURE(updater.updateIfRequired(false), veskl::VeskMessage::ConnServiceProviderConfigTemporaryError,
                      "updateIfRequired()");
  EXPECT_EQ(provider(), providerText("old"));
  updater.updateIfRequired(false);
  EXPECT_EQ(provider(), fresh);
  EXPECT_EQ(server.requests().size(), 4u);
}

}  // namespace
