#pragma once
// Frame writer. A frame is 'S' 'O' 'F', a version byte, the payload length
// most significant byte first (2 bytes for version 0, 4 for version 1) and
// the payload; the next frame follows the payload directly.

#include <cstddef>
#include <cstdint>

namespace telm {

/// Largest payload each frame version can announce.
inline constexpr std::size_t kMaxFramePayloadV0 = 0xFFFF;
inline constexpr std::size_t kMaxFramePayloadV1 = 0xFFFFFFFF;

/// Appends one frame carrying `message` (a byte container) to `output` (a
/// vector of char). A payload longer than the version can announce is
/// refused: nothing is appended and the result is false. Callers pass an
/// empty output.
template <typename T, typename O>
[[nodiscard]] bool encode(char version, const T& message, O& output) {
  const std::size_t length = message.size();
  if ((version == 0 && length > kMaxFramePayloadV0) ||
      (version == 1 && static_cast<std::uint64_t>(length) > kMaxFramePayloadV1)) {
    return false;
  }
  const std::size_t header = version == 1 ? 8 : 6;
  const std::size_t frame_end = output.size() + header + length;
  output.reserve(frame_end);
  output.push_back('S');
  output.push_back('O');
  output.push_back('F');
  output.push_back(version);
  if (version == 0) {
    output.push_back(static_cast<char>((length >> 8) & 0xFF));
    output.push_back(static_cast<char>(length & 0xFF));
  } else if (version == 1) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      output.push_back(static_cast<char>((length >> shift) & 0xFF));
    }
  }
  output.insert(output.end(), message.begin(), message.end());
  // Another version carries no length bytes; the frame keeps its nominal size.
  while (output.size() < frame_end) output.push_back(0);
  return true;
}

}  // namespace telm
