// Unpacks a gzip body as it arrives, the way zlib's gzread reads a whole file: members one
// after the other, trailing bytes after a member ignored, and a body that does not begin as
// gzip data passed through unchanged. One object per body, used by one thread.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace veskl {

class StreamInflater {
 public:
  // Takes each unpacked piece; false stops the unpacking as a failed write.
  using Sink = std::function<bool(const char* data, std::size_t size)>;

  StreamInflater(Sink sink, std::size_t chunk);
  ~StreamInflater();
  StreamInflater(const StreamInflater&) = delete;
  StreamInflater& operator=(const StreamInflater&) = delete;

  // The next bytes of the body; once the data proved damaged or a write failed the rest is
  // ignored.
  void feed(const char* data, std::size_t size);
  // The end of the body: a member cut short counts as damaged data.
  void end();

  bool damaged() const { return state_ == State::Damaged; }
  bool writeFailed() const { return writeFailed_; }

 private:
  enum class State { Look, Gzip, Copy, Trailing, Damaged };

  void look(const char*& data, std::size_t& size);
  void inflateSome(const char*& data, std::size_t& size);
  void put(const char* data, std::size_t size);

  Sink sink_;
  z_stream stream_{};
  bool ready_ = false;
  State state_ = State::Look;
  bool firstMember_ = true;
  bool writeFailed_ = false;
  // A first byte of a member header kept until the second arrives.
  std::string pending_;
  std::vector<unsigned char> out_;
};

}  // namespace veskl
