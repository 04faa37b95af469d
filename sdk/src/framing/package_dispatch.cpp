/*
 * Reassembles frames across calls: dispatch walks a state machine from the 'S' search through the
 * version and length bytes into the body. deliver hands each finished payload to a handler and
 * then resets. appendPayload grows the buffer only with bytes that arrived. State persists between
 * calls, so one frame may span many chunks.
 */
#include "framing/package_dispatch.h"

#include <algorithm>
#include <cstring>

namespace telm {
namespace {

// Version 0 carries a 2-byte length and version 1 a 4-byte one; HEAD_VERSION lets only these two
// through.
int lengthWidth(char version) { return version == 0 ? 2 : 4; }

}  // namespace

PackageDispatch::PackageDispatch(Handler pkg_cb, std::size_t max_payload)
    : pkg_cb(std::move(pkg_cb)), max_payload_(max_payload) {}

void PackageDispatch::reset() {
  stat = HEAD_S;
  version = 0;
  len = 0;
  len_bytes_ = 0;
  package.clear();
}

void PackageDispatch::appendPayload(const char* data, std::size_t count) {
  const std::size_t needed = package.size() + count;
  if (needed > package.capacity()) {
    // Grow geometrically with what arrived, but never beyond the frame.
    package.reserve(std::min<std::size_t>(len, std::max(needed, 2 * package.capacity())));
  }
  package.insert(package.end(), data, data + count);
}

int PackageDispatch::deliver(const Handler& handler) {
  // Whatever the handler does (reset, throw), the next frame starts clean.
  struct Restart {
    PackageDispatch& d;
    ~Restart() { d.reset(); }
  } restart{*this};
  // An empty per-call handler falls back to the constructor's; with neither, the payload is
  // dropped and the step yields 0.
  const Handler& target = handler ? handler : pkg_cb;
  return target ? target(package.data(), len, version) : 0;
}

int PackageDispatch::dispatch(char* data, std::size_t size, const Handler& handler) {
  int result = 0;
  std::size_t pos = 0;
  while (pos < size) {
    const auto byte = static_cast<unsigned char>(data[pos]);
    switch (stat) {
      case HEAD_S: {
        const void* s = std::memchr(data + pos, 'S', size - pos);
        if (!s) {
          pos = size;
          result = kRejectedS;
          break;
        }
        // The bytes before the 'S' are skipped; the 'S' itself is the last step.
        pos = static_cast<std::size_t>(static_cast<const char*>(s) - data) + 1;
        result = 0;
        stat = HEAD_O;
        break;
      }
      case HEAD_O:
        // A wrong byte is examined again as a possible 'S'.
        if (byte == 'O') {
          ++pos;
          stat = HEAD_F;
          result = 0;
        } else {
          stat = HEAD_S;
          result = kRejectedO;
        }
        break;
      case HEAD_F:
        if (byte == 'F') {
          ++pos;
          stat = HEAD_VERSION;
          result = 0;
        } else {
          stat = HEAD_S;
          result = kRejectedF;
        }
        break;
      case HEAD_VERSION:
        version = static_cast<char>(byte);
        ++pos;
        len = 0;
        len_bytes_ = 0;
        // Unknown versions are abandoned; the search resumes after this byte.
        stat = (version == 0 || version == 1) ? HEAD_LEN_H : HEAD_S;
        result = 0;
        break;
      case HEAD_LEN_H:
      case HEAD_LEN_L: {
        len = (len << 8) | byte;
        ++pos;
        ++len_bytes_;
        result = 0;
        const int width = lengthWidth(version);
        // For version 1, the second byte moves to HEAD_LEN_L and the fourth completes the length,
        // so bytes 00 00 01 00 give 256; for version 0, the first byte switches state and the
        // second completes it.
        if (len_bytes_ == width / 2) {
          stat = HEAD_LEN_L;
        } else if (len_bytes_ == width) {
          // The cap is checked before anything is reserved, and scanning resumes with the next
          // byte.
          if (len > max_payload_) {
            reset();
            result = kOversize;
          } else if (len == 0) {
            stat = BODY;
            result = deliver(handler);
          } else {
            stat = BODY;
          }
        }
        break;
      }
      case BODY: {
        // Reaching BODY implies len is nonzero and not yet filled, so need is at least 1.
        const std::size_t need = len - package.size();
        const std::size_t take = std::min(need, size - pos);
        appendPayload(data + pos, take);
        pos += take;
        result = 0;
        if (take == need) result = deliver(handler);
        break;
      }
    }
  }
  return result;
}

}  // namespace telm
