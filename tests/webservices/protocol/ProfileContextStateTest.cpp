#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cmn/ProfileContextState.h"
#include "cmn/VeskException.h"
#include "cmn/VeskMessage.h"
#include "common/LogCapture.h"
#include "common/VeskFailure.h"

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
  {
    const ProfileContextState again("associated");
    EXPECT_EQ(&ProfileContextState::ASSOCIATED, ProfileContextState::fromString("associated"));
    EXPECT_EQ(before, ProfileContextState::table_.size());
  }
  // The duplicate's end leaves the first one registered.
  EXPECT_EQ(&ProfileContextState::ASSOCIATED, ProfileContextState::fromString("associated"));
}

TEST(ProfileContextState, StateOfTheHostIsFoundOnlyWhileItLives) {
  for (const std::string value : {"hostState", ""}) {
    {
      const auto state = std::make_unique<ProfileContextState>(value);
      EXPECT_EQ(value, state->toString());
      EXPECT_EQ(state.get(), ProfileContextState::fromString(value));
    }
    vesktest::LogCapture quiet(0);
    EXPECT_VESK_FAILURE(ProfileContextState::fromString(value), veskl::VeskMessage::GenParameterError,
                        "value is " + value);
    // Its value is free again for the next state.
    const ProfileContextState next(value);
    EXPECT_EQ(&next, ProfileContextState::fromString(value));
  }
}

}  // namespace
