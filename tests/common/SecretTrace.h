// Checks that a secret never reached a trace line: a test that handles a password, key or
// credential captures the log and ends with
//
//   EXPECT_TRUE(vesktest::secretNotTraced(log, "s3cret", "proxyuser"));
//
// It fails when any captured record holds the secret in the clear, its base64 form (also at
// the other two byte alignments inside a longer encoded text), or the base64 form of
// "user:secret" that a Basic authorisation header carries.
#pragma once

#include <string>

#include "common/LogCapture.h"
#include "common/SecretForms.h"
#include "gtest/gtest.h"

namespace vesktest {

::testing::AssertionResult secretNotTraced(const LogCapture& log, const std::string& secret,
                                           const std::string& userId = std::string());

}  // namespace vesktest
