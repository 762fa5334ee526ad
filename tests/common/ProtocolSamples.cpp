/*
 * Holds the parts of the sample filler and the deep comparer that deal with raw C buffers, where a
 * plain value copy or comparison would see only pointers. Every filled buffer is its own
 * allocation, so the comparer can treat equal non-null pointers as wrongly shared memory.
 */
#include "common/ProtocolSamples.h"

#include <cstring>

namespace vesktest {

namespace {

char* newText(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

soap* SampleFiller::context() {
  // Lives as long as the process; samples only carry its address.
  static soap* const shared = soap_new();
  return shared;
}

// Uses four counter steps in a fixed order. On a fresh filler the bytes are "t1" with size 2 and
// no terminator, then id is "t2", type "t3" and options "t4".
void SampleFiller::fill(xsd__base64Binary*& member) {
  member = new xsd__base64Binary();
  const std::string bytes = nextText();
  member->__size = static_cast<int>(bytes.size());
  member->__ptr = new unsigned char[bytes.size()];
  std::memcpy(member->__ptr, bytes.data(), bytes.size());
  member->id = newText(nextText());
  member->type = newText(nextText());
  member->options = newText(nextText());
}

void DeepComparer::compareText(const std::string& path, const char* a, const char* b) {
  // Two nulls are equal and return here, so they are not reported as shared.
  if (a == nullptr || b == nullptr) {
    if (a != b) differ(path, "null on one side");
    return;
  }
  if (a == b) differ(path, "shared");
  if (std::strcmp(a, b) != 0) differ(path, "other text");
}

void DeepComparer::compare(const std::string& path, xsd__base64Binary* const& a, xsd__base64Binary* const& b) {
  if (a == nullptr || b == nullptr) {
    if (a != b) differ(path, "null on one side");
    return;
  }
  if (a == b) differ(path, "shared");
  if (a->__size != b->__size) differ(path, "other size");
  if (a->__ptr == nullptr || b->__ptr == nullptr) {
    if (a->__ptr != b->__ptr) differ(path, "bytes null on one side");
  } else if (a->__ptr == b->__ptr) {
    differ(path, "bytes shared");
  } else if (a->__size > 0 && std::memcmp(a->__ptr, b->__ptr, static_cast<std::size_t>(a->__size)) != 0) {
    differ(path, "other bytes");
  }
  compareText(path + ".id", a->id, b->id);
  compareText(path + ".type", a->type, b->type);
  compareText(path + ".options", a->options, b->options);
}

}  // namespace vesktest
