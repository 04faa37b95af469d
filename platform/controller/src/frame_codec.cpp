/*
 * Writes and reads the "SOF" stream frames. encodeFrame builds a whole frame in one step.
 * FrameReader is a state machine fed arbitrary chunks: it collects header bytes one at a time in
 * header_, then copies body bytes in bulk into frame_ until length_ is reached. Each completed
 * frame is appended to the caller's vector. The first protocol error is stored in error_, and from
 * then on the reader rejects all input.
 */
#include "frame_codec.h"

#include <algorithm>
#include <stdexcept>

namespace telm::sim {
namespace {

constexpr char kStart[] = {'S', 'O', 'F'};

// Three start bytes plus the version byte, then 2 length bytes at version 0 or 4 at version 1.
std::size_t headerSize(int version) { return version == 0 ? 6 : 8; }

}  // namespace

std::string encodeFrame(std::string_view payload, int version) {
  if (version != 0 && version != 1) {
    throw std::invalid_argument("frame version must be 0 or 1");
  }
  if (version == 0 && payload.size() > 0xFFFF) {
    throw std::invalid_argument("payload too long for a version-0 frame");
  }
  std::string out;
  out.reserve(headerSize(version) + payload.size());
  out.append(kStart, 3);
  out.push_back(static_cast<char>(version));
  const std::size_t length_bytes = version == 0 ? 2 : 4;
  // Length bytes are written most significant first. For example, a 300-byte payload at version 0
  // gives 0x01 then 0x2C.
  for (std::size_t i = length_bytes; i-- > 0;) {
    out.push_back(static_cast<char>((payload.size() >> (8 * i)) & 0xFF));
  }
  out.append(payload);
  return out;
}

bool FrameReader::takeHeaderByte(char byte, std::vector<Frame>& out) {
  const std::size_t pos = header_.size();
  if (pos < 3 && byte != kStart[pos]) {
    error_ = "bad frame start byte " + std::to_string(static_cast<unsigned char>(byte)) +
             " at header offset " + std::to_string(pos);
    return false;
  }
  if (pos == 3 && byte != 0 && byte != 1) {
    error_ = "unknown frame version " + std::to_string(static_cast<unsigned char>(byte));
    return false;
  }
  header_.push_back(byte);
  // header_[3] is the version byte, already checked to be 0 or 1. The header is complete at 6 or 8
  // bytes.
  if (header_.size() < 4 || header_.size() < headerSize(header_[3])) {
    return true;
  }
  std::size_t length = 0;
  for (std::size_t i = 4; i < header_.size(); ++i) {
    length = (length << 8) | static_cast<unsigned char>(header_[i]);
  }
  if (length > kMaxFramePayload) {
    error_ = "frame length " + std::to_string(length) + " exceeds the limit of " +
             std::to_string(kMaxFramePayload);
    return false;
  }
  frame_.version = header_[3];
  frame_.payload.clear();
  frame_.payload.reserve(length);
  length_ = length;
  header_.clear();
  in_body_ = true;
  // A zero-length frame has no body byte to complete it in feed(), so it is emitted here.
  if (length_ == 0) {
    out.push_back(frame_);
    in_body_ = false;
  }
  return true;
}

bool FrameReader::feed(const char* data, std::size_t size, std::vector<Frame>& out) {
  // The error is sticky: after one failure, later chunks are refused unread.
  if (!error_.empty()) {
    return false;
  }
  std::size_t i = 0;
  while (i < size) {
    if (!in_body_) {
      if (!takeHeaderByte(data[i++], out)) {
        return false;
      }
      continue;
    }
    // Takes whichever is smaller: the bytes the frame still lacks, or the bytes left in this
    // chunk.
    const std::size_t take = std::min(length_ - frame_.payload.size(), size - i);
    frame_.payload.append(data + i, take);
    i += take;
    if (frame_.payload.size() == length_) {
      // frame_ is reset after the move so the next frame starts from an empty payload.
      out.push_back(std::move(frame_));
      frame_ = Frame{};
      in_body_ = false;
    }
  }
  return true;
}

}  // namespace telm::sim
