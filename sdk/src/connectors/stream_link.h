#pragma once
// The asio objects of one connection; included only by the transports' sources.

#include <memory>

#include <asio/generic/stream_protocol.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include "connectors/stream_connector.h"

namespace telm {
namespace orvo_sdk {

struct StreamConnector::Link {
  // Declaration order matters: the timer and the socket go before their loop.
  std::shared_ptr<asio::io_context> io;  // shared: another thread may stop it
  std::unique_ptr<asio::generic::stream_protocol::socket> sock;
  std::unique_ptr<asio::steady_timer> timer;
};

}  // namespace orvo_sdk
}  // namespace telm
