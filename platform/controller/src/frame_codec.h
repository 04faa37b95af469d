#pragma once
// The controller's side of the stream framing: "SOF", a version byte, the
// payload length big-endian (2 bytes at version 0, 4 at version 1), then the
// payload. The reader is strict: anything that is not a frame header where one
// must start is a protocol error, and so is a length above the cap.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace telm::sim {

inline constexpr std::size_t kMaxFramePayload = 16U * 1024U * 1024U;

// One frame around `payload`. Throws std::invalid_argument for a version other
// than 0 and 1 and for a version-0 payload longer than 65535 bytes.
std::string encodeFrame(std::string_view payload, int version);

struct Frame {
  int version = 1;
  std::string payload;
};

class FrameReader {
 public:
  // Appends every frame completed by these bytes to `out`. Returns false on a
  // protocol error; error() tells which, and the stream cannot be trusted after it.
  bool feed(const char* data, std::size_t size, std::vector<Frame>& out);
  const std::string& error() const { return error_; }
  // True between frames (no partial frame held).
  bool idle() const { return header_.empty() && !in_body_; }

 private:
  bool takeHeaderByte(char byte, std::vector<Frame>& out);

  std::string header_;
  bool in_body_ = false;
  std::size_t length_ = 0;
  Frame frame_;
  std::string error_;
};

}  // namespace telm::sim
