/*
 * Stores one text, moved in at construction, and hands out copies of it.
 */
#include "cmn/AbstractState.h"

#include <utility>

namespace veskl {

AbstractState::AbstractState(std::string value) : value(std::move(value)) {}

AbstractState::~AbstractState() = default;

std::string AbstractState::toString() const { return value; }

}  // namespace veskl
