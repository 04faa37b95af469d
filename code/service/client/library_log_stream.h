#pragma once
// The network library's own access and error logs are chatty (several lines
// per connection): they go to a small rotating file beside the service log,
// not to standard output, so that they cannot grow without bound.

#include <ostream>

namespace welding_service {

inline constexpr const char* kLibraryLogFile = "websocket.log";
inline constexpr const char* kLibraryLoggerName = "websocketpp";

// Process-wide stream; each line it receives becomes one line of the file,
// escaped and capped. Thread-safe per line.
std::ostream& libraryLogStream();

}  // namespace welding_service
