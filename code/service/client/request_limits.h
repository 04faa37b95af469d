#pragma once
// What one request and one connection may make the service hold. Far above
// what the plug-in sends (its largest request, a 5,000-node seam, is about
// 2 MB of some 150,000 JSON values), far below what would starve the cell's
// computer.

#include <chrono>
#include <cstddef>

namespace welding_service {

// Body of one HTTP request or one WebSocket message.
inline constexpr std::size_t kMaxRequestBytes = 8u << 20;  // 8 MiB
// JSON values (every object, array, key and scalar) of one request, counted while parsing.
inline constexpr std::size_t kMaxRequestValues = 1000000;
// Nesting of objects and arrays in one request.
inline constexpr int kMaxRequestNesting = 256;
// Entries of one batch request.
inline constexpr std::size_t kMaxBatchEntries = 1000;
// Open connections; beyond them a new one is closed at once.
inline constexpr std::size_t kMaxConnections = 64;
// From a connection's accept to the last byte of its request (HTTP) or its
// WebSocket handshake: an idle or half-sent connection is closed after it.
inline constexpr std::chrono::milliseconds kRequestArrivalTimeout{10000};

}  // namespace welding_service
