#include "conn/StreamInflater.h"

namespace veskl {
namespace {

constexpr unsigned char MAGIC_1 = 0x1f;
constexpr unsigned char MAGIC_2 = 0x8b;
// Window bits asking for a gzip wrapper, as gzread does.
constexpr int GZIP_WINDOW = 15 + 16;

}  // namespace

StreamInflater::StreamInflater(Sink sink, std::size_t chunk) : sink_(std::move(sink)), out_(chunk) {
  ready_ = inflateInit2(&stream_, GZIP_WINDOW) == Z_OK;
  if (!ready_) state_ = State::Damaged;
}

StreamInflater::~StreamInflater() {
  if (ready_) inflateEnd(&stream_);
}

void StreamInflater::feed(const char* data, std::size_t size) {
  while (size > 0 && !writeFailed_) {
    switch (state_) {
      case State::Look:
        look(data, size);
        break;
      case State::Gzip:
        inflateSome(data, size);
        break;
      case State::Copy:
        put(data, size);
        size = 0;
        break;
      case State::Trailing:
      case State::Damaged:
        size = 0;
        break;
    }
  }
}

// Decides from the first two bytes of a member, as gzread does.
void StreamInflater::look(const char*& data, std::size_t& size) {
  if (pending_.empty() && size < 2) {
    pending_.assign(data, size);
    size = 0;
    return;
  }
  const unsigned char first = static_cast<unsigned char>(pending_.empty() ? data[0] : pending_[0]);
  const unsigned char second = static_cast<unsigned char>(pending_.empty() ? data[1] : data[0]);
  if (first == MAGIC_1 && second == MAGIC_2) {
    inflateReset(&stream_);
    state_ = State::Gzip;
    if (!pending_.empty()) {
      const std::string header = std::move(pending_);
      pending_.clear();
      const char* held = header.data();
      std::size_t heldSize = header.size();
      inflateSome(held, heldSize);
    }
    return;
  }
  // Not gzip at the start: the body as it is; after a member: trailing bytes.
  state_ = firstMember_ ? State::Copy : State::Trailing;
  if (state_ == State::Copy && !pending_.empty()) put(pending_.data(), pending_.size());
  pending_.clear();
}

void StreamInflater::inflateSome(const char*& data, std::size_t& size) {
  stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  stream_.avail_in = static_cast<uInt>(size);
  int result = Z_OK;
  do {
    stream_.next_out = out_.data();
    stream_.avail_out = static_cast<uInt>(out_.size());
    result = inflate(&stream_, Z_NO_FLUSH);
    const std::size_t produced = out_.size() - stream_.avail_out;
    if (produced > 0) put(reinterpret_cast<const char*>(out_.data()), produced);
  } while (result == Z_OK && (stream_.avail_in > 0 || stream_.avail_out == 0) && !writeFailed_);
  data += size - stream_.avail_in;
  size = stream_.avail_in;
  if (result == Z_STREAM_END) {
    firstMember_ = false;
    state_ = State::Look;
  } else if (result != Z_OK && result != Z_BUF_ERROR) {
    state_ = State::Damaged;
  }
}

void StreamInflater::put(const char* data, std::size_t size) {
  if (!writeFailed_ && !sink_(data, size)) writeFailed_ = true;
}

void StreamInflater::end() {
  if (state_ == State::Gzip) state_ = State::Damaged;
  if (state_ == State::Look && firstMember_ && !pending_.empty()) put(pending_.data(), pending_.size());
  pending_.clear();
}

}  // namespace veskl
