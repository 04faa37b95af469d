#pragma once
// The asio objects of one connection; included only by the transports' sources.

#include <memory>

#include <asio/generic/stream_protocol.hpp>
#include <asio/io_context.hpp>
#include <asio/executor_work_guard.hpp>

#include "connectors/stream_connector.h"

namespace telm {
namespace orvo_sdk {

struct StreamConnector::Link {
  using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;
  // Declaration order matters: the guard and the socket go before their loop.
  std::shared_ptr<asio::io_context> io;  // shared: another thread may stop it
  // Keeps the loop waiting (rather than returning for lack of work) until the
  // request's deadline, also after the peer has closed its end.
  std::unique_ptr<WorkGuard> work;
  std::unique_ptr<asio::generic::stream_protocol::socket> sock;
};

}  // namespace orvo_sdk
}  // namespace telm
