/*
 * Serves the realtime streaming protocol of the simulated controller over TCP, a Unix socket and
 * UDP, and records what clients send so callers can inspect it. Each client link becomes a
 * StreamSession: its reading side passes bytes to receive, which separates pings from frames and
 * hands frames to handleFrame, and recipes on channel 100 install input channels or output topics
 * through applyRecipe. A streamer thread per session wakes when a topic is due, builds the payload
 * from the model and writes it through writeFrames, which packs, splits or drops frames according
 * to the current shape. RealtimeServer's methods start and stop listeners, expose counters and
 * recordings, and inject messages or raw bytes.
 */
#include "sim_controller/realtime_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "frame_codec.h"
#include "realtime_segments.h"
#include "sim_controller/robot_messages.h"
#include "stream_server.h"

namespace telm::sim {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Frames on this channel carry recipes; recipe channels must lie below kChannels, so data channels
// never collide with it.
constexpr int kRecipeChannel = 100;
constexpr int kChannels = 100;
// Upper bound, in frames per second, on a topic's frequency in applyRecipe.
constexpr double kMaxRate = 1000.0;
constexpr char kPing[] = "__ping__";  // 8 letters and a zero byte on the wire
constexpr std::size_t kPingSize = sizeof kPing;
constexpr char kMapRequest[] = "__getInputOutputMap";
// Pause between the two halves of a frame in the Split shape.
constexpr std::chrono::milliseconds kSplitPause{2};

// A payload as the client sends it: CBOR, or JSON text as a fallback.
json decodePayload(const std::string& bytes) {
  // Strict CBOR decoding without exceptions yields a discarded value on bad input; only then is
  // the text parsed as JSON, which also yields discarded on failure, so callers must check the
  // result's type.
  json value = json::from_cbor(bytes, true, false);
  if (value.is_discarded()) value = json::parse(bytes, nullptr, false);
  return value;
}

// One output subscription: due is the next send time, period is 1 / frequency, message_cursor is
// the index into the model's robot message log where unsent messages start, and message_only marks
// a topic holding just one R<n>_message segment, which is skipped while nothing new arrives.
struct Topic {
  std::vector<std::string> segments;
  Clock::duration period{};
  Clock::time_point due;
  std::size_t message_cursor = 0;
  bool message_only = false;
};

// One client link (a stream connection or a UDP peer) and its streamer thread.
struct StreamSession {
  std::string label;
  std::function<bool(std::string_view)> write;  // called under write_mutex
  // Only stream connections set end; UDP peers leave it empty, which closeLinks uses to tell the
  // two apart.
  std::function<void()> end;                    // ends the link from another thread
  std::mutex write_mutex;
  std::string held;  // Packed shape: a frame waiting for its partner

  // mutex guards ended, outputs and inputs; cv wakes the streamer when a recipe changes outputs or
  // the session ends.
  std::mutex mutex;
  std::condition_variable cv;
  bool ended = false;
  std::map<int, Topic> outputs;
  std::set<int> inputs;
  std::thread streamer;

  // Reading side: used by one thread only.
  FrameReader reader;
  std::string ping_bytes;
};

}  // namespace

struct RealtimeServer::Impl {
  // The robot count is taken from the model at construction and both maps are built from it once.
  Impl(RobotModel& m, std::function<void(const std::string&)> l, std::string address)
      : model(m), log_sink(std::move(l)), bind_address(std::move(address)), robots(static_cast<int>(m.robotNames().size())),
        input_map(realtimeInputMap(robots)), output_map(realtimeOutputMap(robots)) {}

  RobotModel& model;
  std::function<void(const std::string&)> log_sink;
  std::string bind_address;
  int robots;
  const std::map<std::string, int> input_map;
  const std::map<std::string, int> output_map;

  // Read once per batch in writeFrames, so a shape change applies from the next batch on.
  std::atomic<StreamShape> shape{StreamShape::Whole};
  std::atomic<int> line_number{0};
  std::atomic<int> ping_count{0};
  std::atomic<std::uint64_t> frames_sent{0};

  mutable std::mutex data_mutex;  // handshake text, records
  std::optional<std::string> handshake_text;
  std::vector<json> announcements;
  std::vector<json> input_frames;

  mutable std::mutex sessions_mutex;
  // Shared pointers: each streamer thread also holds its session, so removing it from this list
  // does not destroy a session still in use.
  std::list<std::shared_ptr<StreamSession>> sessions;

  std::mutex servers_mutex;
  std::unique_ptr<StreamServer> tcp;
  std::unique_ptr<StreamServer> uds;
  int udp_fd = -1;
  int udp_wake[2] = {-1, -1};
  std::thread udp_thread;
  std::map<std::string, std::shared_ptr<StreamSession>> udp_peers;  // udp thread only
  std::vector<int> udp_peer_ports;                             // guarded by data_mutex

  void log(const std::string& line) const {
    if (log_sink) log_sink("rtde: " + line);
  }

  // An override set through setHandshakeText is sent verbatim; otherwise the default maps are
  // dumped as JSON followed by a blank line.
  std::string handshakeText() const {
    std::lock_guard<std::mutex> lock(data_mutex);
    if (handshake_text) return *handshake_text;
    return json{{"protocol", "rtde"}, {"version", kProtocolVersion}, {"input", input_map}, {"output", output_map}}
               .dump() + "\n\n";
  }

  // ---- streaming ----

  void startStreamer(const std::shared_ptr<StreamSession>& session) {
    {
      std::lock_guard<std::mutex> lock(sessions_mutex);
      // Listed before the thread starts, so links() counts the session at once.
      sessions.push_back(session);
    }
    // The thread captures the shared pointer, keeping the session alive until finish joins it.
    session->streamer = std::thread([this, session] { stream(*session); });
  }

  // ended is set under the session mutex before notifying, so a streamer between its check and its
  // wait cannot miss the wake-up; the join comes before removal, so no write happens after finish
  // returns.
  void finish(const std::shared_ptr<StreamSession>& session) {
    {
      std::lock_guard<std::mutex> lock(session->mutex);
      session->ended = true;
    }
    session->cv.notify_all();
    if (session->streamer.joinable()) session->streamer.join();
    std::lock_guard<std::mutex> lock(sessions_mutex);
    sessions.remove(session);
  }

  json topicPayload(int channel, Topic& topic) {
    // Payload layout: [channel, then the value of each segment in recipe order].
    json payload = json::array({channel});
    RealtimeExtras extras;
    extras.line_number = line_number;
    model.with([&](ModelState& state) {
      for (const auto& name : topic.segments) {
        const int robot = realtimeMessageRobot(name);
        if (robot < 0) {
          payload.push_back(realtimeSegmentValue(name, state, extras));
          continue;
        }
        json list = json::array();
        // A message segment collects every log entry from the cursor on whose robot matches; e.g.
        // cursor 3, a log of 5 whose entries 3 and 4 belong to robots 0 and 1: R1_message gets
        // entry 3's messages and R2_message entry 4's.
        for (std::size_t m = topic.message_cursor; m < state.robot_messages.size(); ++m) {
          if (state.robot_messages[m].robot != robot) continue;
          for (const json& message : state.robot_messages[m].messages) list.push_back(message);
        }
        payload.push_back(std::move(list));
      }
      // The cursor advances once, after all segments, so several message segments in one topic
      // cover the same range.
      topic.message_cursor = state.robot_messages.size();
    });
    return payload;
  }

  // Runs on the session's streamer thread holding session.mutex except while writing, so recipes
  // can change outputs between batches but not during one.
  void stream(StreamSession& session) {
    std::unique_lock<std::mutex> lock(session.mutex);
    while (!session.ended) {
      if (session.outputs.empty()) {
        session.cv.wait(lock);
        continue;
      }
      // Sleeps until the earliest due topic; any notify or spurious wake re-enters the loop and
      // recomputes it.
      auto due = Clock::time_point::max();
      for (const auto& entry : session.outputs) due = std::min(due, entry.second.due);
      const auto now = Clock::now();
      if (now < due) {
        session.cv.wait_until(lock, due);
        continue;
      }
      std::vector<std::string> frames;
      for (auto& [channel, topic] : session.outputs) {
        if (topic.due > now) continue;
        // Keep the rate without bursting after a stall.
        topic.due = std::max(topic.due + topic.period, now);
        json payload = topicPayload(channel, topic);
        // payload[1] is the message list of the topic's only segment.
        if (topic.message_only && payload[1].empty()) continue;  // nothing to say
        frames.push_back(frame(payload));
      }
      // Unlocked while writing, so a slow link does not hold up applyRecipe or finish for this
      // session.
      lock.unlock();
      writeFrames(session, frames);
      lock.lock();
    }
  }

  // Silent drops frames without counting them; every other shape counts each frame, including one
  // held back in Packed.
  void writeFrames(StreamSession& session, const std::vector<std::string>& frames) {
    const StreamShape current = shape;
    if (current == StreamShape::Silent) return;
    std::lock_guard<std::mutex> lock(session.write_mutex);
    for (const auto& bytes : frames) {
      ++frames_sent;
      if (current == StreamShape::Packed) {
        // Packed writes frames in pairs: the first is held and goes out joined with the second;
        // after an odd batch the held frame waits for the next batch.
        if (session.held.empty()) {
          session.held = bytes;
          continue;
        }
        session.write(session.held + bytes);
        session.held.clear();
      } else if (current == StreamShape::Split) {
        // Split writes each frame in two parts with a pause between, e.g. a 9-byte frame as 4 then
        // 5 bytes.
        const std::size_t half = bytes.size() / 2;
        session.write(std::string_view(bytes).substr(0, half));
        std::this_thread::sleep_for(kSplitPause);
        session.write(std::string_view(bytes).substr(half));
      } else {
        session.write(bytes);
      }
    }
  }

  // ---- receiving ----

  void receive(StreamSession& session, const char* data, std::size_t size) {
    // Works byte by byte so pings and frames can interleave at any boundary, and frames completed
    // by a byte are handled before the next byte is read.
    std::vector<Frame> frames;
    for (std::size_t i = 0; i < size; ++i) {
      const char byte = data[i];
      // A ping comes between frames, outside any frame header.
      if (!session.ping_bytes.empty() || (session.reader.idle() && byte == kPing[0])) {
        session.ping_bytes.push_back(byte);
        if (session.ping_bytes.size() == kPingSize) {
          if (std::memcmp(session.ping_bytes.data(), kPing, kPingSize) == 0) {
            ++ping_count;
          } else {
            log(session.label + " sent bytes that are neither a frame nor a ping");
          }
          session.ping_bytes.clear();
        }
        continue;
      }
      if (!session.reader.feed(&byte, 1, frames)) {
        log(session.label + " protocol error: " + session.reader.error());
        // After a protocol error the reader starts fresh at the next byte; what had arrived of the
        // broken frame is lost.
        session.reader = FrameReader();
        continue;
      }
      for (const auto& frame : frames) handleFrame(session, frame.payload);
      frames.clear();
    }
  }

  void handleFrame(StreamSession& session, const std::string& bytes) {
    const json payload = decodePayload(bytes);
    // A usable payload is an array whose first element is an integer channel.
    if (!payload.is_array() || payload.empty() || !payload[0].is_number_integer()) {
      log(session.label + " malformed payload of " + std::to_string(bytes.size()) + " bytes");
      return;
    }
    const int channel = payload[0].get<int>();
    // Every recipe frame is recorded as an announcement after applyRecipe runs, whether it
    // accepted the recipe or refused it.
    if (channel == kRecipeChannel) {
      const json recipe = payload.size() > 1 ? payload[1] : json();
      // Recorded once in effect: a test that waits for the announcement and then
      // pushes a message must find the topic's message cursor already set.
      applyRecipe(session, recipe);
      std::lock_guard<std::mutex> lock(data_mutex);
      announcements.push_back(recipe);
      return;
    }
    bool known;
    {
      std::lock_guard<std::mutex> lock(session.mutex);
      known = session.inputs.count(channel) != 0;
    }
    // A data channel counts only after an input recipe on this session named it; the whole
    // payload, channel included, is recorded.
    if (!known) {
      log(session.label + " frame on channel " + std::to_string(channel) + " without an input recipe");
      return;
    }
    std::lock_guard<std::mutex> lock(data_mutex);
    input_frames.push_back(payload);
  }

  // Checks the whole recipe before locking the session, so a refused recipe leaves existing
  // channels as they were.
  void applyRecipe(StreamSession& session, const json& recipe) {
    const auto refuse = [&](const std::string& why) { log(session.label + " recipe refused: " + why + ": " + recipe.dump()); };
    if (!recipe.is_object() || !recipe.contains("to_server") || !recipe["to_server"].is_boolean() ||
        !recipe.contains("chanel") || !recipe["chanel"].is_number_integer() || !recipe.contains("frequency") ||
        !recipe["frequency"].is_number() || !recipe.contains("segments") || !recipe["segments"].is_array()) {
      return refuse("not a recipe");
    }
    const int channel = recipe["chanel"].get<int>();
    // chanel must lie in [0, kChannels), i.e. 0 to 99.
    if (channel < 0 || channel >= kChannels) return refuse("channel out of range");
    std::vector<std::string> segments;
    for (const auto& name : recipe["segments"]) {
      if (!name.is_string()) return refuse("segment name is not a string");
      segments.push_back(name.get<std::string>());
    }
    const bool to_server = recipe["to_server"].get<bool>();
    const auto& known = to_server ? input_map : output_map;
    for (const auto& name : segments) {
      // Each segment must exist in the input map for to_server recipes and in the output map
      // otherwise; e.g. R5_actual_q never does, as only four robots get ids.
      if (known.count(name) == 0) return refuse("unknown segment " + name);
    }
    const double frequency = recipe["frequency"].get<double>();
    std::lock_guard<std::mutex> lock(session.mutex);
    // Input recipes skip the frequency check: an empty segment list removes the channel, a
    // non-empty one registers it.
    if (to_server) {
      if (segments.empty()) {
        session.inputs.erase(channel);
      } else {
        session.inputs.insert(channel);
      }
      return;
    }
    if (segments.empty()) {
      session.outputs.erase(channel);
      return;
    }
    // The negated form also rejects a NaN frequency.
    if (!(frequency > 0.0 && frequency <= kMaxRate)) return refuse("rate out of range");
    Topic topic;
    topic.segments = std::move(segments);
    // E.g. frequency 125 gives a period of 8 ms.
    topic.period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / frequency));
    // Due now, so the first frame goes out on the streamer's next pass.
    topic.due = Clock::now();
    topic.message_only = topic.segments.size() == 1 && realtimeMessageRobot(topic.segments[0]) >= 0;
    // Starts at the current end of the log, so a new topic sees only messages pushed after it; a
    // repeated recipe for a channel replaces the topic and resets its cursor.
    topic.message_cursor = model.with([](ModelState& state) { return state.robot_messages.size(); });
    session.outputs[channel] = std::move(topic);
    // Wakes a streamer that is waiting with no outputs or for a later due time.
    session.cv.notify_all();
  }

  // ---- stream links ----

  void serveStream(Connection& connection) {
    // The handshake is written before any session exists, so a failed write leaves nothing to tear
    // down.
    auto session = std::make_shared<StreamSession>();
    session->label = connection.label();
    // Captures the connection by reference; this stays valid because finish joins the streamer
    // before serveStream returns.
    session->write = [&connection](std::string_view bytes) { return connection.writeAll(bytes); };
    session->end = [&connection] { connection.shutdown(); };
    if (!connection.writeAll(handshakeText())) return;
    startStreamer(session);
    char buffer[4096];
    long n;
    while ((n = connection.readSome(buffer, sizeof buffer)) > 0) receive(*session, buffer, static_cast<std::size_t>(n));
    finish(session);
  }

  std::unique_ptr<StreamServer> makeStreamServer(const std::string& name) {
    return std::make_unique<StreamServer>(name, [this](Connection& c) { serveStream(c); }, log_sink);
  }

  // ---- UDP ----

  int listenUdp(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, bind_address.c_str(), &addr.sin_addr) != 1) {
      throw std::runtime_error("rtde-udp: bad address " + bind_address + ":" + std::to_string(port));
    }
    // Non-blocking, so recvfrom fails instead of blocking after a wake with no datagram. With port
    // 0 the system picks the port, which getsockname reads back for the return value.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::pipe2(udp_wake, O_CLOEXEC) != 0) {
      const std::string error = std::strerror(errno);
      if (fd >= 0) ::close(fd);
      throw std::runtime_error("rtde-udp: cannot listen on " + bind_address + ":" + std::to_string(port) + ": " + error);
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    udp_fd = fd;
    udp_thread = std::thread([this] { serveUdp(); });
    return ntohs(addr.sin_port);
  }

  // Peers are keyed by address and port; the first datagram from a new peer creates a session with
  // its own streamer and records its port. No end function is set, unlike stream links.
  std::shared_ptr<StreamSession> udpSession(const sockaddr_in& from) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    const std::string key = std::string(text) + ":" + std::to_string(ntohs(from.sin_port));
    auto& session = udp_peers[key];
    if (!session) {
      session = std::make_shared<StreamSession>();
      session->label = "rtde-udp " + key;
      {
        std::lock_guard<std::mutex> lock(data_mutex);
        udp_peer_ports.push_back(ntohs(from.sin_port));
      }
      const int fd = udp_fd;
      // Replies go out from the listening socket to the peer address captured here.
      session->write = [fd, from](std::string_view bytes) {
        return ::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&from),
                        sizeof from) >= 0;
      };
      startStreamer(session);
    }
    return session;
  }

  void serveUdp() {
    std::vector<char> buffer(65536);
    for (;;) {
      pollfd fds[2] = {{udp_fd, POLLIN, 0}, {udp_wake[0], POLLIN, 0}};
      // poll waits without a timeout; an error other than EINTR or any event on the wake pipe ends
      // the loop.
      if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
      if (fds[1].revents != 0) break;
      if (fds[0].revents == 0) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n = ::recvfrom(udp_fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      // A failed read, such as after a wake with no datagram on the non-blocking socket, is
      // skipped.
      if (n < 0) continue;
      const std::string_view datagram(buffer.data(), static_cast<std::size_t>(n));
      // The session is made before the map check, so a peer that only asks for the map still gets
      // a session and a streamer.
      auto session = udpSession(from);
      // The datagram must match the request text exactly, with no trailing zero byte.
      if (datagram == kMapRequest) {
        const std::string text = handshakeText();
        ::sendto(udp_fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
        continue;
      }
      receive(*session, datagram.data(), datagram.size());
    }
    // Peer sessions are finished on this thread after the loop, so every UDP streamer is joined
    // before stopUdp's join returns.
    for (auto& entry : udp_peers) finish(entry.second);
    udp_peers.clear();
  }

  void stopUdp() {
    // Returns at once when UDP was never started or is already stopped.
    if (udp_fd < 0) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(udp_wake[1], &byte, 1);
    udp_thread.join();
    ::close(udp_fd);
    ::close(udp_wake[0]);
    ::close(udp_wake[1]);
    udp_fd = -1;
  }
};

RealtimeServer::RealtimeServer(RobotModel& model, std::function<void(const std::string&)> log, std::string bind_address)
    : impl_(std::make_unique<Impl>(model, std::move(log), std::move(bind_address))) {}

RealtimeServer::~RealtimeServer() { stop(); }

int RealtimeServer::startTcp(int port) {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  if (impl_->tcp) throw std::runtime_error("realtime is already served on TCP");
  auto server = impl_->makeStreamServer("rtde");
  // Stored only after listening succeeds, so a failed listen leaves TCP free to be started again.
  const int bound = server->listenTcp(impl_->bind_address, port);
  impl_->tcp = std::move(server);
  return bound;
}

void RealtimeServer::startUnix(const std::string& path) {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  if (impl_->uds) throw std::runtime_error("realtime is already served on a Unix socket");
  auto server = impl_->makeStreamServer("rtde-uds");
  server->listenUnix(path);
  impl_->uds = std::move(server);
}

int RealtimeServer::startUdp(int port) {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  if (impl_->udp_fd >= 0) throw std::runtime_error("realtime is already served on UDP");
  return impl_->listenUdp(port);
}

// Stream servers are destroyed first, then UDP is woken and joined, all under servers_mutex so a
// start cannot interleave. A second call, as from the destructor after an explicit stop, finds
// nothing left to stop.
void RealtimeServer::stop() {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  impl_->tcp.reset();  // stops the server and joins its connections
  impl_->uds.reset();
  impl_->stopUdp();
}

// Always the default maps as JSON, even when setHandshakeText replaced the text sent to clients.
json RealtimeServer::handshake() const {
  return json{{"protocol", "rtde"}, {"version", kProtocolVersion}, {"input", impl_->input_map}, {"output", impl_->output_map}};
}

void RealtimeServer::setHandshakeText(std::optional<std::string> text) {
  std::lock_guard<std::mutex> lock(impl_->data_mutex);
  impl_->handshake_text = std::move(text);
}

void RealtimeServer::setStreamShape(StreamShape shape) { impl_->shape = shape; }

// Goes to every link, UDP peers included, outside shapes and frames_sent; a frame held by Packed
// stays held. Takes sessions_mutex, then each session's write_mutex.
void RealtimeServer::sendRaw(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(impl_->sessions_mutex);
  for (const auto& session : impl_->sessions) {
    std::lock_guard<std::mutex> write_lock(session->write_mutex);
    session->write(bytes);
  }
}

// Payloads are encoded as CBOR and then wrapped by encodeFrame.
std::string RealtimeServer::frame(const json& payload) {
  const auto cbor = json::to_cbor(payload);
  return encodeFrame(std::string_view(reinterpret_cast<const char*>(cbor.data()), cbor.size()), 0);
}

void RealtimeServer::closeLinks() {
  std::lock_guard<std::mutex> lock(impl_->sessions_mutex);
  for (const auto& session : impl_->sessions) {
    // Stream links have their end function called; UDP peers have none, so only their output
    // topics are cleared and their sessions stay.
    if (session->end) {
      session->end();
    } else {  // a UDP peer: stop streaming to it
      std::lock_guard<std::mutex> session_lock(session->mutex);
      session->outputs.clear();
    }
  }
}

void RealtimeServer::setLineNumber(int line) { impl_->line_number = line; }

int RealtimeServer::lineNumber() const { return impl_->line_number; }

void RealtimeServer::pushMessage(int robot, json message) { pushMessages(robot, {std::move(message)}); }

void RealtimeServer::pushMessages(int robot, const std::vector<json>& messages) {
  // Messages go into the model's log; each topic picks them up from its own cursor at its next due
  // send.
  impl_->model.with([&](ModelState& state) { queueRobotMessages(state, robot, messages); });
}

int RealtimeServer::links() const {
  std::lock_guard<std::mutex> lock(impl_->sessions_mutex);
  return static_cast<int>(impl_->sessions.size());
}

int RealtimeServer::pings() const { return impl_->ping_count; }

std::vector<json> RealtimeServer::announcements() const {
  std::lock_guard<std::mutex> lock(impl_->data_mutex);
  return impl_->announcements;
}

std::vector<json> RealtimeServer::inputFrames() const {
  std::lock_guard<std::mutex> lock(impl_->data_mutex);
  return impl_->input_frames;
}

std::uint64_t RealtimeServer::framesSent() const { return impl_->frames_sent; }

std::vector<int> RealtimeServer::udpPeerPorts() const {
  std::lock_guard<std::mutex> lock(impl_->data_mutex);
  return impl_->udp_peer_ports;
}

// Polls every 5 ms; the condition is checked at least once, so a zero timeout still returns true
// for a condition already met.
bool RealtimeServer::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace telm::sim
