/*
 * Checks the captured log texts one by one with secretFormIn and fails at the first that holds the
 * secret.
 */
#include "common/SecretTrace.h"

#include "common/SecretForms.h"

namespace vesktest {

::testing::AssertionResult secretNotTraced(const LogCapture& log, const std::string& secret,
                                           const std::string& userId) {
  // With an empty log the loop below would otherwise report success without having compared
  // anything.
  if (secret.empty()) return ::testing::AssertionFailure() << "an empty secret proves nothing";
  for (const std::string& text : log.texts()) {
    const std::string form = secretFormIn(text, secret, userId);
    if (!form.empty())
      return ::testing::AssertionFailure() << "the secret appears " << form << " in the trace line: " << text;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vesktest
