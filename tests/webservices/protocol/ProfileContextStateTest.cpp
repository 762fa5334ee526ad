#include <gtest/gtest.h>

#include <string>

#include "cmn/ProfileContextState.h"
#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "common/LogCapture.h"

namespace {

using veskl::ProfileContextState;

TEST(ProfileContextState, RegistryHoldsTheTwoSharedStatesFromLoad) {
  EXPECT_EQ(&ProfileContextState::NOTASSOCIATED, ProfileContextState::fromString("notAssociated"));
  EXPECT_EQ(&ProfileContextState::ASSOCIATED, ProfileContextState::fromString("associated"));
  EXPECT_EQ("notAssociated", ProfileContextState::NOTASSOCIATED.toString());
  EXPECT_EQ("associated", ProfileContextState::ASSOCIATED.toString());
  EXPECT_EQ("veskl::#X", ProfileContextState::CLASS);
  EXPECT_EQ(&ProfileContextState::ASSOCIATED, ProfileContextState::table_.at("associated"));
}

TEST(ProfileContextState, DefaultStateHasAnEmptyValue) {
  struct Plain : veskl::AbstractState {};
  EXPECT_EQ("", Plain().toString());
}

TEST(ProfileContextState, UnknownTextFailsWithItsText) {
  for (const std::string text : {"Associated", "", "associated "}) {
    vesktest::LogCapture log(1);
    try {
      ProfileContextState::fromString(text);
      ADD_FAILURE() << text;
    } catch (const veskl::VeskException& e) {
      EXPECT_EQ(veskl::VeskMessage::GenParameterError, e.getVeskMessage().getIdAsInt());
      EXPECT_EQ("value is " + text, e.getVeskMessage().getText());
    }
    EXPECT_EQ(
        std::vector<std::string>{"vesk:[SEVERE] msg:Unrecognized state value. exception:Gen.ParameterError: value is " +
                                 text},
        log.texts());
  }
}

TEST(ProfileContextState, FirstStateOfAValueKeepsIt) {
  const std::size_t before = ProfileContextState::table_.size();
  const ProfileContextState again("associated");
  EXPECT_EQ(&ProfileContextState::ASSOCIATED, ProfileContextState::fromString("associated"));
  EXPECT_EQ(before, ProfileContextState::table_.size());
}

}  // namespace
