#pragma once
// Frame reassembler: turns received chunks of a byte stream, split or packed
// in any way, into whole frame payloads (format in frame_encode.h).
//
// Bytes that do not start a frame are skipped, so the stream resynchronises
// on the next "SOF". A frame announcing more than the payload cap is a
// protocol error: it is abandoned and the search for "SOF" goes on after its
// length bytes. Memory grows with the bytes that actually arrive, never on the
// peer's word alone, and the payload buffer keeps its capacity across frames.
//
// Not thread-safe: one reassembler belongs to one connection and is used by
// one thread at a time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "orvo/orvo_export.h"

namespace telm {

class ORVO_API PackageDispatch {
 public:
  /// Frame handler: (payload, payload length, version byte) -> result.
  using Handler = std::function<int(char*, std::size_t, char)>;

  enum State : unsigned {
    HEAD_S = 0,        ///< waiting for 'S'
    HEAD_O = 1,
    HEAD_F = 2,
    HEAD_VERSION = 3,
    HEAD_LEN_H = 4,    ///< high half of the length
    HEAD_LEN_L = 5,    ///< low half of the length
    BODY = 6,
  };

  /// Step results besides the handler's own.
  enum StepResult : int {
    kRejectedS = -1,
    kRejectedO = -2,
    kRejectedF = -3,
    kOversize = -4,  ///< announced length above the cap; the frame is dropped
  };

  static constexpr std::size_t kDefaultMaxPayload = std::size_t{64} << 20;

  explicit PackageDispatch(Handler pkg_cb = {}, std::size_t max_payload = kDefaultMaxPayload);

  /// Feeds `size` received bytes. Every frame they complete is passed, in
  /// stream order, to `handler` when not empty, else to the constructor's
  /// handler. The payload pointer is valid only during the call. The handler
  /// may call reset(). Returns the result of the last step: the handler's
  /// result when the last byte completed a frame, a StepResult when it was
  /// rejected, 0 otherwise.
  int dispatch(char* data, std::size_t size, const Handler& handler = {});

  /// Back to HEAD_S; a partly received frame is dropped.
  void reset();

  std::vector<char> buffer() const { return package; }
  State state() const { return stat; }
  std::int32_t length() const { return static_cast<std::int32_t>(len); }

 private:
  int deliver(const Handler& handler);
  void appendPayload(const char* data, std::size_t count);

  Handler pkg_cb;
  State stat = HEAD_S;
  char version = 0;
  std::uint32_t len = 0;
  std::vector<char> package;
  std::size_t max_payload_;
  int len_bytes_ = 0;  // length bytes taken so far (they may arrive in separate calls)
};

}  // namespace telm
