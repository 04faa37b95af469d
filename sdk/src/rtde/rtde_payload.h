#pragma once
// Inside of the payload reader and writer, for the connectors that hand
// frames to them.

#include <nlohmann/json.hpp>

#include "orvo_sdk/rtde.h"

namespace telm {
namespace orvo_sdk {

struct InputParser::Impl {
  nlohmann::json buffer_;
  bool is_array_ = false;
  int index_ = 1;  // element 0 is the channel

  void setPayload(nlohmann::json payload) {
    buffer_ = std::move(payload);
    is_array_ = buffer_.is_array();
    index_ = 1;
  }
  // The next element, or null when none is left (nothing consumed then).
  const nlohmann::json* next() {
    if (!is_array_ || index_ < 0 || static_cast<std::size_t>(index_) >= buffer_.size()) return nullptr;
    return &buffer_[static_cast<std::size_t>(index_++)];
  }
};

struct OutputBuilder::Impl {
  std::size_t index_ = 1;
  nlohmann::json* buffer_ = nullptr;  // owned by the publisher; element 0 holds the channel

  template <typename T>
  void put(const T& value) {
    (*buffer_)[index_++] = value;
  }
};

}  // namespace orvo_sdk
}  // namespace telm
