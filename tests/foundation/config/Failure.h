// The message of the VeskException that a call throws, for tests of failure texts.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "cmn/VeskException.h"

namespace vesktest {

inline veskl::VeskMessage failureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const veskl::VeskException& e) {
    return e.getVeskMessage();
  }
  ADD_FAILURE() << "no VeskException";
  return veskl::VeskMessage(0, "");
}

}  // namespace vesktest
