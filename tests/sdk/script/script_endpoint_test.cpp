// The simulated controller's script endpoint, driven by a raw socket: scripts
// are cut at their terminators however the client's writes fall, and pushed
// batches arrive byte for byte.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "sim_controller/script_endpoint.h"

namespace {

using namespace std::chrono_literals;
using telm::sim::ScriptEndpoint;

// Opens a blocking TCP client to the loopback address on the given port. It returns the
// descriptor, or -1 after closing the socket when connect fails, so callers check the result with
// ASSERT_GE(fd, 0).
int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A script ends at a blank line ("\r\n\r\n"), and the writes split that terminator on purpose. The
// second piece completes the first script's terminator, and the last piece finishes the fourth. So
// the endpoint must buffer across reads. Two terminators in a row give the empty third script. The
// lone "\r\n" inside the quotes of c stays part of its script, because it is not followed by a
// second pair.
TEST(ScriptEndpoint, CutsScriptsAtTheTerminatorAcrossWrites) {
  ScriptEndpoint endpoint("127.0.0.1", nullptr);
  const int fd = connectTo(endpoint.startTcp(0));
  ASSERT_GE(fd, 0);
  // Each piece is copied into a std::string because the braced list holds plain character
  // pointers, and send needs data() and size().
  for (const std::string piece : {"a = 1\r\n", "\r\nb", " = 2\r\n\r\n\r\n\r\nc = \"\r\n\"\r", "\n\r\n"}) {
    ASSERT_EQ(::send(fd, piece.data(), piece.size(), 0), static_cast<ssize_t>(piece.size()));
    // The short pause lets each piece reach the endpoint as a separate read instead of being
    // merged into one.
    std::this_thread::sleep_for(2ms);
  }
  // Blocks until four scripts have been cut or five seconds pass. On a timeout, the assertion
  // fails rather than comparing a partial list.
  ASSERT_TRUE(endpoint.waitForScripts(4, 5s));
  EXPECT_EQ(endpoint.scripts(), (std::vector<std::string>{"a = 1", "b = 2", "", "c = \"\r\n\""}));
  ::close(fd);
}

TEST(ScriptEndpoint, PushedTextArrivesWholeInPiecesAndAfterADrop) {
  ScriptEndpoint endpoint("127.0.0.1", nullptr);
  const int port = endpoint.startTcp(0);
  const int fd = connectTo(port);
  ASSERT_GE(fd, 0);
  // The push below must report exactly one reached connection, so it has to wait until the
  // endpoint has accepted this client.
  ASSERT_TRUE(endpoint.waitForConnections(1, 5s));
  // The expected text shows how eventBatch works. It joins the events with the given separator,
  // writes each event's keys in sorted order, and ends the batch with the same blank-line
  // terminator the endpoint uses for scripts.
  const std::string batch = telm::sim::eventBatch(
      {telm::sim::variableUpdateEvent("a", 1), telm::sim::scriptErrorEvent("boom", "tb")}, " ");
  EXPECT_EQ(batch, R"({"event":"updateVariable","name":"a","value":1} {"data":"boom","event":"error","traceback":"tb"})"
                   "\r\n\r\n");
  ASSERT_EQ(endpoint.push(batch, {7, 1ms}), 1);
  std::string received;
  char buffer[256];
  // TCP may deliver the batch in several pieces, so reads are collected until the whole length has
  // arrived. A zero or failing recv ends the test at once.
  while (received.size() < batch.size()) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    ASSERT_GT(n, 0);
    received.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(received, batch);

  // After dropConnections the client sees an orderly close, where recv returns 0. The listening
  // socket keeps accepting on the same port.
  endpoint.dropConnections();
  EXPECT_EQ(::recv(fd, buffer, sizeof buffer, 0), 0) << "the controller closed the link";
  ::close(fd);
  const int again = connectTo(port);
  EXPECT_GE(again, 0) << "still served on the same port";
  ::close(again);
}

}  // namespace
