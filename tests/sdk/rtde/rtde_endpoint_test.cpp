// The simulated controller's realtime endpoint driven by raw sockets, so that
// a fault shared by the client and the endpoint cannot hide itself.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "frame_codec.h"
#include "rtde_test_support.h"

namespace telm::rtde_test {
namespace {

using nlohmann::json;
using sim::RealtimeServer;

class RawLink {
 public:
  explicit RawLink(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The connect result is stored rather than asserted. The fixture checks connected() itself.
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawLink() { ::close(fd_); }
  bool connected() const { return connected_; }

  // MSG_NOSIGNAL makes a write to a closed peer fail the assertion instead of raising SIGPIPE and
  // ending the test process.
  void write(const std::string& bytes) { ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())); }

  // Everything that arrives within `wait`.
  std::string read(std::chrono::milliseconds wait) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    char buffer[4096];
    // The loop polls for the time left and appends each chunk. It returns at the deadline, or when
    // recv reports the peer closed or an error.
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return out;
      pollfd pfd{fd_, POLLIN, 0};
      // A timeout or interrupted poll only loops back, and the deadline check above then ends the
      // read.
      if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return out;
      out.append(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

std::vector<json> payloadsOf(const std::string& bytes) {
  sim::FrameReader reader;
  std::vector<sim::Frame> frames;
  // The bytes must decode into whole frames. If not, the reader's error is attached to the
  // failure.
  EXPECT_TRUE(reader.feed(bytes.data(), bytes.size(), frames)) << reader.error();
  std::vector<json> out;
  for (const auto& f : frames) out.push_back(json::from_cbor(f.payload));
  return out;
}

json recipe(bool to_server, int channel, double frequency, std::vector<std::string> segments) {
  // Builds a recipe with the keys the endpoint expects, including the "chanel" spelling. trigger
  // is always 0.
  return {{"to_server", to_server}, {"chanel", channel}, {"frequency", frequency}, {"trigger", 0}, {"segments", segments}};
}

// Announcements travel as [100, recipe]. 100 is the set_recipe input id checked in SetUp.
std::string announce(const json& r) { return RealtimeServer::frame(json::array({100, r})); }

class RealtimeEndpoint : public testing::Test {
 protected:
  void SetUp() override {
    port_ = controller_.realtime().startTcp(0);
    link_ = std::make_unique<RawLink>(port_);
    ASSERT_TRUE(link_->connected());
    // The endpoint sends its maps as JSON right after accepting, ended by "}\n\n".
    const std::string handshake = link_->read(200ms);
    // The length is checked first so substr cannot start before the beginning of a short reply.
    ASSERT_GE(handshake.size(), 3u);
    ASSERT_EQ(handshake.substr(handshake.size() - 3), "}\n\n");
    const json maps = json::parse(handshake);
    EXPECT_EQ(maps.at("version"), RealtimeServer::kProtocolVersion);
    EXPECT_EQ(maps.at("output").at("R1_actual_q"), 1006);
    EXPECT_EQ(maps.at("input").at("set_recipe"), 100);
  }
  RealtimeServer& server() { return controller_.realtime(); }

  sim::SimController controller_;
  int port_ = 0;
  std::unique_ptr<RawLink> link_;
};

TEST_F(RealtimeEndpoint, StreamsAnAnnouncedTopicFromTheModelUntilItIsRemoved) {
  // Input 2 set gives bit value 4. With line number 12 and a running robot, the first frame is [6,
  // 4, 12, "Running"].
  controller_.model().with([](sim::ModelState& s) { s.robots[0].io.standard_inputs[2] = true; });
  server().setLineNumber(12);
  link_->write(announce(recipe(false, 6, 100, {"R1_standard_digital_input_bits", "line_number", "R1_robot_mode"})));
  const auto frames = payloadsOf(link_->read(150ms));
  // 150 ms at 100 Hz is about 15 frames. The 5..25 range accepts scheduling jitter but rejects
  // sending as fast as possible.
  ASSERT_GE(frames.size(), 5u);
  EXPECT_LE(frames.size(), 25u);  // about 100 Hz, not as fast as it can
  EXPECT_EQ(frames.front(), json::array({6, 4, 12, "Running"}));
  // Frequency 0 with no segments removes channel 6. The first read drains frames already in
  // flight, and the second must then be empty.
  link_->write(announce(recipe(false, 6, 0, {})));
  link_->read(50ms);
  EXPECT_TRUE(link_->read(100ms).empty());
}

TEST_F(RealtimeEndpoint, CountsPingsHoweverTheyAreCutAndRefusesBadRecipes) {
  // One ping is split across two writes 20 ms apart, and a second follows whole. The count must
  // reach exactly 2.
  link_->write(std::string("__pi", 4));
  std::this_thread::sleep_for(20ms);
  link_->write(std::string("ng__\0", 5) + std::string("__ping__\0", 9));
  EXPECT_TRUE(RealtimeServer::waitUntil([&] { return server().pings() == 2; }, 2s));

  // The four refusals are channel 150 (out of range), an unknown segment, an output name on the
  // input side, and a non-object.
  for (const json& bad : {recipe(false, 150, 10, {"line_number"}), recipe(false, 3, 10, {"no_such_segment"}),
                          recipe(true, 3, 10, {"line_number"}), json("not a recipe")}) {
    link_->write(announce(bad));
  }
  link_->write(std::string("SOF\0\0\x03[1,", 9));  // malformed payload: logged, link kept
  // All four refused recipes still count as announcements, and the malformed frame does not close
  // the link.
  EXPECT_TRUE(RealtimeServer::waitUntil([&] { return server().announcements().size() == 4; }, 2s));
  EXPECT_TRUE(link_->read(100ms).empty());  // nothing streams
  // A valid recipe on channel 3 then streams, so the link survived everything above.
  link_->write(announce(recipe(false, 3, 50, {"line_number"})));
  EXPECT_FALSE(payloadsOf(link_->read(100ms)).empty());
}

TEST_F(RealtimeEndpoint, AnswersTheUdpMapRequest) {
  const int udp_port = server().startUdp(0);
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(udp_port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Over UDP, this plain request asks for the maps instead of a handshake pushed on connect.
  const std::string request = "__getInputOutputMap";
  ::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  char reply[65536];
  pollfd pfd{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&pfd, 1, 2000), 1);
  const ssize_t n = ::recv(fd, reply, sizeof reply, 0);
  ::close(fd);
  const std::string text(reply, static_cast<std::size_t>(n));
  EXPECT_EQ(text.find(' '), std::string::npos);  // compact: the client reads only the first word
  EXPECT_EQ(json::parse(text).at("output").at("line_number"), 101);
}

}  // namespace
}  // namespace telm::rtde_test
