/*
 * Runs the splitter's byte-at-a-time state machine. Outside objects it gathers stray text. Inside
 * an object it counts bytes, keeps them up to the cap, and tracks strings and brace depth until
 * the object closes.
 */
#include "script/event_splitter.h"

namespace telm {
namespace orvo_sdk {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

void EventSplitter::reset() {
  object_.clear();
  object_size_ = 0;
  depth_ = 0;
  in_string_ = false;
  escaped_ = false;
  stray_.clear();
}

void EventSplitter::flushStray(const Sink& sink) {
  while (!stray_.empty() && isBlank(stray_.back())) stray_.pop_back();
  if (!stray_.empty()) {
    sink(Piece::Stray, stray_);
    stray_.clear();
  }
}

void EventSplitter::feed(std::string_view bytes, const Sink& sink) {
  for (const char c : bytes) {
    // Only braces count for depth, so the brackets of a top-level array end up as stray text while
    // the objects inside it are still cut out.
    if (depth_ == 0) {
      if (c == '{') {
        flushStray(sink);
        depth_ = 1;
        object_.assign(1, c);
        object_size_ = 1;
      } else if (c == '\n') {
        flushStray(sink);  // a batch ends with a line feed: report its stray text with it
      } else if ((!stray_.empty() || !isBlank(c)) && stray_.size() < kStrayKept) {
        stray_.push_back(c);  // white space only inside the stray text, not before it
      }
      continue;
    }

    ++object_size_;
    if (object_size_ <= max_object_) {
      object_.push_back(c);
    } else if (object_.size() > kOversizeKept) {
      object_.resize(kOversizeKept);
      object_.shrink_to_fit();
    }

    if (in_string_) {
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == '"') {
        in_string_ = false;
      }
      continue;
    }
    if (c == '"') {
      in_string_ = true;
    } else if (c == '{') {
      ++depth_;
    } else if (c == '}' && --depth_ == 0) {
      sink(object_size_ <= max_object_ ? Piece::Object : Piece::Oversize, object_);
      object_.clear();
      object_size_ = 0;
    }
  }
}

}  // namespace orvo_sdk
}  // namespace telm
