#pragma once
// Cuts the controller's event stream into JSON object texts. It follows
// strings (with their escapes) and brace depth byte by byte, so the cuts do
// not depend on how the stream was split into reads, and a string that holds
// braces or "} {" stays inside its object. Text outside any object that is
// not white space is reported as stray; an object longer than the cap is
// skipped to its end and reported, never stored whole.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "orvo/orvo_export.h"

namespace telm {
namespace orvo_sdk {

class ORVO_API EventSplitter {
 public:
  enum class Piece {
    Object,    ///< one complete top-level object, braces included
    Stray,     ///< non-blank text between objects (at most kStrayKept bytes of it)
    Oversize,  ///< an object over the cap: its first kOversizeKept bytes
  };
  using Sink = std::function<void(Piece kind, std::string_view text)>;

  static constexpr std::size_t kDefaultMaxObject = 16u << 20;
  static constexpr std::size_t kStrayKept = 256;
  static constexpr std::size_t kOversizeKept = 128;

  explicit EventSplitter(std::size_t max_object = kDefaultMaxObject) : max_object_(max_object) {}

  /// Consumes `bytes` and reports each piece that they complete, in order.
  void feed(std::string_view bytes, const Sink& sink);
  /// Forgets a partial object or stray text (a new link starts clean).
  void reset();
  /// Whether an object has begun and not yet ended.
  bool insideObject() const { return depth_ > 0; }

 private:
  void flushStray(const Sink& sink);

  const std::size_t max_object_;
  std::string object_;
  std::size_t object_size_ = 0;  // bytes of the current object so far, also past the cap
  std::size_t depth_ = 0;
  bool in_string_ = false;
  bool escaped_ = false;
  std::string stray_;
};

}  // namespace orvo_sdk
}  // namespace telm
