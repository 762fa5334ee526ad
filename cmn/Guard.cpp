#include "cmn/Guard.h"

namespace veskl {

Guard::Guard(LockWrapper* wrapper) : wrapper(wrapper) {
  if (wrapper) wrapper->lock();
}

Guard::~Guard() {
  if (wrapper) wrapper->unlock();
}

}  // namespace veskl
