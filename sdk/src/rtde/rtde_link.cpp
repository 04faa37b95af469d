/*
 * Implements the realtime link that every transport hands its socket to. The constructor starts a
 * receive thread that sleeps on a condition variable until login(). It then polls the socket and
 * an eventfd, feeding the bytes through a PackageDispatch reassembler into parse(), which decodes
 * each payload and calls the subscriber registered for its channel. Outgoing data goes the other
 * way: publish() builds a JSON array headed by the channel, and send() frames it as CBOR and
 * writes it under the write lock. The expected order is attach() by the transport, then login(),
 * then setTopic()/subscribe(), then publish(); disconnect() clears all of it through reset().
 */
#include "rtde/rtde_link.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "framing/frame_encode.h"
#include "orvo/orvo_exception.h"
#include "rtde/rtde_payload.h"

namespace telm {
namespace orvo_sdk {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Bound passed to writeAll for each whole frame or ping.
constexpr std::chrono::milliseconds kSendLimit{100};
// login() waits at most this long (1 s) for the receive thread to take up the login.
constexpr std::chrono::microseconds kLoginLimit{1000000};
// Consecutive failed reads tolerated; the give-up happens on the fourth, when retry reaches
// kRetryLimit + 1.
constexpr int kRetryLimit = 3;
constexpr char kPing[] = "__ping__";  // sent with its terminating zero: 9 bytes

// No indent; the replace handler substitutes invalid UTF-8 instead of throwing, so logging a
// payload cannot itself raise a type error.
std::string compact(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Renders raw bytes through print() for the error logs of parse().
std::string printed(const char* data, std::size_t size) {
  std::ostringstream os;
  print(os, data, size);
  return os.str();
}

bool endsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Makes every channel 0..kChannelCount-1 free again, 100 per direction.
void fillChannels(std::unordered_set<int>& free_channels) {
  free_channels.clear();
  for (int c = 0; c < RtdeLink::kChannelCount; ++c) free_channels.insert(c);
}

}  // namespace

// One instance per process, built on first call. Each link copies it into its const timings_, so a
// change reaches only links constructed afterwards.
RtdeTimings& rtdeTimings() {
  static RtdeTimings timings;
  return timings;
}

// Expects 80% of frequency × period, rounded up. For 10 Hz over 5000 ms: ceil(5 × 10 × 0.8) = 40,
// so a count of 39 warns "less than 50 in 5 seconds". A null recipe has frequency 0, and so does a
// "_message" topic, so both expect 0 and never warn.
std::string rateWarning(int chanel, int count, const RtdeRecipe* recipe, std::chrono::milliseconds period) {
  const double seconds = std::chrono::duration<double>(period).count();
  const double frequency = recipe ? recipe->frequency : 0.0;
  // A message topic streams only when there is something to say.
  const bool message_only = recipe && recipe->segments.size() == 1 && endsWith(recipe->segments[0], "_message");
  const int expected = message_only ? 0 : static_cast<int>(std::ceil(seconds * frequency * 0.8));
  if (count >= expected) return {};
  std::ostringstream os;
  os << "The chanel " << chanel << " of RTDE received " << count << " packages " << "less than "
     << seconds * frequency << " in " << seconds << " seconds";
  return os.str();
}

// The eventfd comes first so wake() works from the start, and the dispatcher and free channels
// exist before the thread that uses them starts. The thread id lets login() recognise a call made
// from inside a subscriber callback.
RtdeLink::RtdeLink(const RtdeWording& wording) : wording_(wording), timings_(rtdeTimings()) {
  wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake_fd_ < 0) throw std::system_error(errno, std::system_category(), "eventfd");
  // The third argument is ignored; each complete payload goes to parse().
  dispatcher_ = std::make_unique<PackageDispatch>(
      [this](char* data, std::size_t len, char) { return parse(data, len); });
  reset();
  asio_thread_ = std::thread([this] { threadMain(); });
  receive_thread_id_ = asio_thread_.get_id();
}

// Shutting the socket down and writing the eventfd get a thread out of poll(). running_ is changed
// under wait_mtx_ so a thread waiting on cv_ cannot miss it. The join must precede destroying the
// dispatcher and closing the eventfd, both of which the thread uses.
RtdeLink::~RtdeLink() {
  if (auto socket = currentSocket()) socket->shutdown();
  {
    std::lock_guard<std::mutex> lock(wait_mtx_);
    running_ = false;
    logined_ = false;
  }
  cv_.notify_all();
  wake();
  if (asio_thread_.joinable()) asio_thread_.join();
  dispatcher_.reset();
  ::close(wake_fd_);
}

void RtdeLink::setLogHandler(LogHandler handler) {
  // An empty handler is ignored and the previous one stays.
  if (!handler) return;
  std::lock_guard<std::mutex> lock(log_mtx_);
  log_handler_ = std::move(handler);
}

// Returns a copy under the lock, so RTDE_LOG from any thread does not race with setLogHandler().
LogHandler RtdeLink::logHandler() const {
  std::lock_guard<std::mutex> lock(log_mtx_);
  return log_handler_;
}

// Adds 1 to the eventfd counter, making the poll() in pollLoop return; pollLoop reads the counter
// back. The write result is ignored.
void RtdeLink::wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof one);
}

// The shared copy keeps the socket alive for the caller even if another thread swaps sock_ out
// meanwhile.
std::shared_ptr<RtdeSocket> RtdeLink::currentSocket() const {
  std::lock_guard<std::mutex> lock(socket_mtx_);
  return sock_;
}

bool RtdeLink::hasSocket() const { return currentSocket() != nullptr; }

// Only the socket and leftover handshake bytes go. connected_, logined_ and the tables stay, and
// shutdown happens outside the lock. The wake makes pollLoop see currentSocket() != socket and
// leave.
void RtdeLink::dropSocket() {
  std::shared_ptr<RtdeSocket> old;
  {
    std::lock_guard<std::mutex> lock(socket_mtx_);
    old.swap(sock_);
    rest_.clear();
  }
  if (old) old->shutdown();
  wake();
}

// Every field is parsed and checked before any lock or member is touched, so a malformed handshake
// throws with the state unchanged. Locks are taken in the order mtx_, then socket_mtx_.
void RtdeLink::attach(std::shared_ptr<RtdeSocket> socket, const std::string& handshake, std::string rest) {
  const json j = json::parse(handshake);
  // "protocol" must exist and be a string; its value is not kept.
  j.at("protocol").get<std::string>();
  const int version = j.at("version").get<int>();
  auto input = j.at("input").get<std::map<std::string, int>>();
  auto output = j.at("output").get<std::map<std::string, int>>();
  std::lock_guard<std::recursive_mutex> lock(mtx_);
  protocol_version_ = version;
  input_map_ = std::move(input);
  output_map_ = std::move(output);
  {
    std::lock_guard<std::mutex> socket_lock(socket_mtx_);
    sock_ = std::move(socket);
    rest_ = std::move(rest);
  }
  // Raised only after sock_ and rest_ are set, so pollLoop knows to restart the reassembler and
  // replay rest_.
  ++generation_;
  // Datagram links never become connected; login() checks hasSocket() for them instead.
  connected_ = wording_.stream;
}

// A nonzero readHandshake error is logged and nothing is attached.
int RtdeLink::attachStream(std::shared_ptr<RtdeSocket> socket, const char* read_failed) {
  std::string handshake, rest;
  if (const int error = socket->readHandshake(handshake, rest)) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << read_failed << errorText(error);
    return -1;
  }
  attach(std::move(socket), handshake, std::move(rest));
  return 0;
}

// Stores the callback and reports the connection state at that moment.
bool RtdeLink::keepConnectCallback(std::function<void(bool)> callback) {
  std::lock_guard<std::mutex> lock(tables_mtx_);
  connect_callback_ = std::move(callback);
  return connected_;
}

int RtdeLink::getProtocolVersion() {
  std::lock_guard<std::recursive_mutex> lock(mtx_);
  return protocol_version_;
}

std::map<std::string, int> RtdeLink::getInputMaps() {
  std::lock_guard<std::recursive_mutex> lock(mtx_);
  return input_map_;
}

std::map<std::string, int> RtdeLink::getOutputMaps() {
  std::lock_guard<std::recursive_mutex> lock(mtx_);
  return output_map_;
}

// ---- login, polling and the receive thread ----

int RtdeLink::login() {
  // Stream transports need connected_, UDP only a socket; only UDP logs the reason.
  if (wording_.stream ? !connected_ : !hasSocket()) {
    if (!wording_.stream) RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.login_no_link;
    return -1;
  }
  // Waiting would deadlock here, because the thread that must acknowledge the login is the caller
  // itself.
  if (onReceiveThread() && logined_) {  // already polling: this very thread runs the loop
    RTDE_LOG(*this, LOGLEVEL_INFO) << wording_.login_succeed;
    return 0;
  }
  {
    // logined_ and wait_for_start_ change under wait_mtx_ so the predicate of cv_.wait sees them
    // together.
    std::lock_guard<std::recursive_mutex> lock(mtx_);
    std::lock_guard<std::mutex> wait_lock(wait_mtx_);
    logined_ = true;
    wait_for_start_ = false;
  }
  cv_.notify_all();
  // notify reaches an idle thread; the eventfd reaches one already inside pollLoop, which sets
  // wait_for_start_ at the top of its loop.
  wake();
  const auto start = Clock::now();
  // Spins with yield until the receive thread sets wait_for_start_; after 1 s login is undone and
  // -1 returned.
  while (!wait_for_start_) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    if (elapsed > kLoginLimit) {
      logined_ = false;  // nothing polls: do not claim otherwise
      RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.login_timeout << elapsed.count() << "us";
      return -1;
    }
    std::this_thread::yield();
  }
  RTDE_LOG(*this, LOGLEVEL_INFO) << wording_.login_succeed;
  return 0;
}

// Clears the flag only; pollLoop's loop ends at the wake and the thread waits on cv_ again, while
// socket, maps and topics stay.
int RtdeLink::logout() {
  logined_ = false;
  wake();
  return 0;
}

// Cycle: wait for login or shutdown, acknowledge by setting wait_for_start_, poll until logout or
// a socket change, repeat.
void RtdeLink::threadMain() {
  pthread_setname_np(pthread_self(), wording_.thread_name);
  while (running_) {
    {
      std::unique_lock<std::mutex> lock(wait_mtx_);
      // The predicate form protects against spurious wakeups.
      if (running_ && !logined_) cv_.wait(lock, [this] { return !running_ || logined_; });
      wait_for_start_ = true;
    }
    if (!running_) break;
    const auto socket = currentSocket();
    if (!logined_ || !socket) {
      logined_ = false;  // the link went away between login and here
      continue;
    }
    RTDE_LOG(*this, LOGLEVEL_INFO) << "Start RTDE polling...";
    pollLoop(socket);
    RTDE_LOG(*this, LOGLEVEL_INFO) << "Pause RTDE polling...";
  }
}

void RtdeLink::pollLoop(const std::shared_ptr<RtdeSocket>& socket) {
  // polled_generation_ is touched only by this thread, so the comparison needs no lock.
  const auto generation = generation_.load();
  if (generation != polled_generation_) {  // a new link: nothing of the old one's stream is kept
    polled_generation_ = generation;
    dispatcher_->reset();
    retry = 0;
    cnt_ = 0;
    // Bytes that came with the handshake are the start of the stream and are dispatched before any
    // new read, so no frame is lost; the swap also empties rest_.
    std::string rest;
    {
      std::lock_guard<std::mutex> lock(socket_mtx_);
      rest.swap(rest_);
    }
    if (!rest.empty()) dispatcher_->dispatch(rest.data(), rest.size());
  }
  auto next_tick = Clock::now() + timings_.tick;
  auto next_check = Clock::now() + timings_.rate_period;
  while (running_ && logined_) {
    wait_for_start_ = true;  // a repeated login is taken up at once
    if (currentSocket() != socket) break;
    // Without keep-alive poll blocks until data or a wake. Otherwise it waits until the earlier
    // deadline, rounded up so it does not wake early and spin, clamped to 0 when overdue; 0.4 ms
    // left gives 1.
    int timeout_ms = -1;
    if (wording_.keep_alive) {
      const auto until = std::min(next_tick, next_check) - Clock::now();
      timeout_ms = std::max<int>(0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until).count()));
    }
    pollfd fds[2] = {{socket->fd(), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    // EINTR just loops again; any other poll error ends polling.
    if (::poll(fds, 2, timeout_ms) < 0 && errno != EINTR) break;
    // Draining the counter keeps the eventfd from staying readable and spinning the loop.
    if (fds[1].revents != 0) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = ::read(wake_fd_, &count, sizeof count);
    }
    if (fds[0].revents != 0 && logined_) readOnce(socket);
    if (wording_.keep_alive && logined_) {
      const auto now = Clock::now();
      // Deadlines are reset from now, not from the missed deadline, so late ticks do not bunch up.
      if (now >= next_tick) {
        keepAliveTick(socket);
        next_tick = now + timings_.tick;
      }
      if (now >= next_check) {
        rateCheck();
        next_check = now + timings_.rate_period;
      }
    }
  }
  // The link ended while logged in; the wording decides whether this is logged.
  if (wording_.read_after_disconnect && !connected_) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << "doRead FAILED: RTDE client has not connected";
  }
}

// TCP_QUICKACK does not persist on Linux, so it is set again before each read.
void RtdeLink::readOnce(const std::shared_ptr<RtdeSocket>& socket) {
  if (wording_.quick_ack) {
    const int on = 1;
    ::setsockopt(socket->fd(), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
  }
  ssize_t n;
  // Datagrams from any source other than the controller are dropped unread by the dispatcher.
  if (socket->datagram()) {
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    n = ::recvfrom(socket->fd(), buffer_, BUF_SIZE, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
    if (n >= 0 && !socket->isPeer(from, length)) {
      RTDE_LOG(*this, LOGLEVEL_DEBUG) << "RTDE UDP dropped a datagram that did not come from the controller";
      return;
    }
  } else {
    n = ::recv(socket->fd(), buffer_, BUF_SIZE, MSG_DONTWAIT);
  }
  // Nothing to read now; not counted as a failure.
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
  if (currentSocket() != socket) return;  // ended by disconnect
  // Any outcome past here, data, end or error, counts as activity and resets the ping counter.
  cnt_ = 0;
  // On a stream, zero bytes means end of stream; for UDP an empty datagram is accepted. EPROTO
  // stands in as the cause when n is 0.
  if (n < 0 || (n == 0 && wording_.stream)) {
    const int error = n < 0 ? errno : EPROTO;
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.recv_failed << errorText(error);
    if (n == 0) {  // the controller closed the link: nothing will ever arrive again
      disconnect();
      return;
    }
    RTDE_LOG(*this, LOGLEVEL_ERROR) << "Data: ";
    // Only the fourth consecutive failure logs and, on a stream, disconnects; on UDP later
    // failures stay silent until a good read resets retry.
    ++retry;
    if (retry == kRetryLimit + 1) {
      RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.recv_retry_fail << std::endl;
      if (wording_.stream) disconnect();
    }
    return;  // the next poll round reads again
  }
  retry = 0;
  // The dispatcher joins frames split across reads and may call parse() several times for one
  // read.
  if (n > 0) dispatcher_->dispatch(buffer_, static_cast<std::size_t>(n));
}

void RtdeLink::keepAliveTick(const std::shared_ptr<RtdeSocket>& socket) {
  // Post-increment: two ticks without a read pass silently. With a 1000 ms tick, a link idle since
  // t = 0 gets its first ping at the third tick, then one per tick.
  if (cnt_++ <= 1) return;
  const auto result = writeBytes(*socket, kPing, sizeof kPing);
  // A timed-out ping is tolerated; only an outright failure disconnects.
  if (result.status == RtdeSocket::WriteStatus::Failed) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.send_failed << errorText(result.error);
    disconnect();
  }
}

// Warnings are gathered under the tables lock and logged after releasing it, since the log handler
// is outside code. Counts are zeroed, so each check covers one period.
void RtdeLink::rateCheck() {
  std::vector<std::string> warnings;
  {
    std::lock_guard<std::mutex> lock(tables_mtx_);
    for (auto& [chanel, count] : input_monit_) {
      const auto recipe = from_server_recps_.find(chanel);
      auto line = rateWarning(chanel, count, recipe == from_server_recps_.end() ? nullptr : &recipe->second,
                              timings_.rate_period);
      if (!line.empty()) warnings.push_back(std::move(line));
      count = 0;
    }
  }
  for (const auto& line : warnings) RTDE_LOG(*this, LOGLEVEL_WARNING) << line;
}

// ---- frames in ----

int RtdeLink::parse(char* data, std::size_t len) {
  // Frames arriving while logged out are dropped without error.
  if (!logined_) return 0;
  try {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    // Strict CBOR with exceptions off yields a discarded value for bad input; the text-JSON
    // fallback then throws parse_error if that fails too.
    json payload = json::from_cbor(bytes, bytes + len, true, false);
    if (payload.is_discarded()) payload = json::parse(data, data + len);
    if (!payload.is_array()) {
      RTDE_LOG(*this, LOGLEVEL_ERROR) << "Json str is not array: \"" << compact(payload) << "\"";
      return 0;
    }
    // A non-numeric first element throws type_error; an empty array throws out_of_range, caught by
    // the std::exception branch.
    const int chanel = payload.at(0).get<int>();
    std::function<void(InputParser&)> callback;
    {
      std::lock_guard<std::mutex> lock(tables_mtx_);
      const auto found = input_cbs_.find(chanel);
      if (found != input_cbs_.end()) callback = found->second;
    }
    if (callback) {
      InputParser parser;
      parser.impl->setPayload(std::move(payload));
      callback(parser);
      std::lock_guard<std::mutex> lock(tables_mtx_);
      // Counted for the rate check only after the callback returns normally.
      ++input_monit_[chanel];
    } else if (wording_.unknown_channel_with_text) {
      RTDE_LOG(*this, LOGLEVEL_ERROR) << "Cannot find chanel " << chanel << ": \"" << compact(payload) << "\"";
    } else {
      RTDE_LOG(*this, LOGLEVEL_ERROR) << "Cannot find chanel " << chanel;
    }
    return 0;
  } catch (const json::parse_error& e) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.parse_error << e.what();
    RTDE_LOG(*this, LOGLEVEL_ERROR) << printed(data, len);
  } catch (const json::type_error& e) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.type_error << e.what();
    RTDE_LOG(*this, LOGLEVEL_ERROR) << printed(data, len);
  } catch (const common_interface::OrvoException& e) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << "RTDE user throw: " << e.what();
    RTDE_LOG(*this, LOGLEVEL_ERROR) << printed(data, len);
  } catch (const std::exception& e) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << "RTDE unknown error: " << e.what();
  } catch (...) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << "RTDE unknown error: not a standard exception";
  }
  return -1;
}

// ---- frames out ----

int RtdeLink::send(const std::vector<std::uint8_t>& request) {
  if (!logined_) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << "RTDE send failed because client has not logined yet";
    return -1;
  }
  // mtx_ covers framing and the write; writeBytes adds the write lock, which pings also take.
  std::lock_guard<std::recursive_mutex> lock(mtx_);
  std::vector<char> frame;
  if (!encode(0, request, frame)) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.send_failed << "a payload of " << request.size()
                                    << " bytes does not fit in a frame";
    return -1;
  }
  const auto socket = currentSocket();
  if (!socket) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.send_failed << errorText(ENOTCONN);
    return -1;
  }
  const auto result = writeBytes(*socket, frame.data(), frame.size());
  // Each status is handled; the trailing return covers any other value.
  switch (result.status) {
    case RtdeSocket::WriteStatus::Ok:
      return 0;
    case RtdeSocket::WriteStatus::Timeout:
      RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.send_timeout;
      // A timeout before any byte went out leaves the stream usable, so the link stays.
      if (result.partial && wording_.stream) disconnect();  // half a frame: the stream is broken
      return -1;
    case RtdeSocket::WriteStatus::Failed:
      RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.send_failed << errorText(result.error);
      if (wording_.stream) disconnect();
      return -1;
  }
  return -1;
}

RtdeSocket::WriteResult RtdeLink::writeBytes(RtdeSocket& socket, const char* data, std::size_t size) {
  // Frames from any thread and pings from the receive thread never interleave.
  std::lock_guard<std::mutex> write_lock(write_mtx_);
  return socket.writeAll(data, size, kSendLimit);
}

// The builder points at the local payload, valid only during the callback, so appended values
// follow the channel in one array sent as CBOR.
int RtdeLink::publish(int chanel, const std::function<void(OutputBuilder&)>& callback) {
  if (wording_.stream && !connected_) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.publish_not_connected;
    return -1;
  }
  if (!logined_) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.publish_not_logined;
    return -1;
  }
  // An empty callback fails without a log entry.
  if (!callback) return -1;
  json payload = json::array({chanel});
  OutputBuilder builder;
  builder.impl->buffer_ = &payload;
  callback(builder);
  RTDE_LOG(*this, LOGLEVEL_INFO) << "publish " << compact(payload);
  return send(json::to_cbor(payload)) == 0 ? 0 : -1;
}

// ---- topics ----

bool RtdeLink::checkRecipe(const std::vector<std::string>& names, const std::map<std::string, int>& rmap) {
  // Stops at the first name missing from the map; an empty list passes.
  for (const auto& name : names) {
    if (rmap.count(name) == 0) {
      RTDE_LOG(*this, LOGLEVEL_ERROR) << "Cannot find " << name << " in input/output map";
      return false;
    }
  }
  return true;
}

// Returns the granted channel, -2 when the direction has no free channel, and -1 for every other
// failure. Input topics are checked against input_map_ and take input channels, output topics
// output ones.
int RtdeLink::setTopic(bool to_server, const std::vector<std::string>& names, double freq, int expected_chanel) {
  if (wording_.stream && !connected_) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.set_topic_not_connected;
    return -1;
  }
  if (!logined_) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.set_topic_not_logined;
    return -1;
  }
  std::lock_guard<std::recursive_mutex> lock(mtx_);
  RtdeRecipe recipe;
  recipe.to_server = to_server;
  recipe.segments = names;
  recipe.frequency = freq;
  if (!checkRecipe(names, to_server ? input_map_ : output_map_)) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << "Check recipe FAILED";
    return -1;
  }
  auto& free_channels = to_server ? reserved_input_chanels_ : reserved_output_chanels_;
  auto& recipes = to_server ? to_server_recps_ : from_server_recps_;
  {
    std::unique_lock<std::mutex> tables(tables_mtx_);
    if (free_channels.empty()) {
      tables.unlock();
      RTDE_LOG(*this, LOGLEVEL_ERROR) << (to_server ? wording_.run_out_input : wording_.run_out_output);
      return -2;
    }
    // The requested channel is used when free, otherwise whichever free one the unordered set
    // yields first, not necessarily the lowest.
    recipe.chanel = free_channels.count(expected_chanel) ? expected_chanel : *free_channels.begin();
    free_channels.erase(recipe.chanel);
    // Registered before the announcement so a reply can find it; the failure branch below takes it
    // back.
    recipes[recipe.chanel] = recipe;
  }
  if (publish(kRecipeChannel, [&recipe](OutputBuilder& b) { b.push(recipe); }) != 0) {
    // Not announced: the channel and the recipe go back, as if never asked for.
    std::lock_guard<std::mutex> tables(tables_mtx_);
    // erase succeeds only if the recipe is still there, so a channel already returned is not freed
    // twice.
    if (recipes.erase(recipe.chanel)) free_channels.insert(recipe.chanel);
    return -1;
  }
  return recipe.chanel;
}

// Returns 1 when not connected or not logged in, else 0 whatever the announcement's result or
// whether the channel was registered. For output topics the subscriber and its count go too.
int RtdeLink::removeTopic(bool to_server, int chanel) {
  if (wording_.stream && !connected_) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.remove_not_connected;
    return 1;
  }
  if (!logined_) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.remove_not_logined;
    return 1;
  }
  RtdeRecipe removal;
  removal.to_server = to_server;
  removal.chanel = chanel;
  {
    std::lock_guard<std::mutex> tables(tables_mtx_);
    auto& recipes = to_server ? to_server_recps_ : from_server_recps_;
    // Only a channel this client was granted goes back to the free set.
    if (recipes.erase(chanel)) (to_server ? reserved_input_chanels_ : reserved_output_chanels_).insert(chanel);
    if (!to_server) {
      input_cbs_.erase(chanel);
      input_monit_.erase(chanel);
    }
  }
  publish(kRecipeChannel, [&removal](OutputBuilder& b) { b.push(removal); });
  return 0;
}

std::unordered_map<int, RtdeRecipe> RtdeLink::getRegisteredOutputRecipe() {
  std::lock_guard<std::mutex> tables(tables_mtx_);
  return from_server_recps_;
}

std::unordered_map<int, RtdeRecipe> RtdeLink::getRegisteredInputRecipe() {
  std::lock_guard<std::mutex> tables(tables_mtx_);
  return to_server_recps_;
}

// Replaces any earlier callback and zeroes the count; no login or registered topic is required.
int RtdeLink::subscribe(int chanel, std::function<void(InputParser&)> callback) {
  std::lock_guard<std::mutex> tables(tables_mtx_);
  input_cbs_[chanel] = std::move(callback);
  input_monit_[chanel] = 0;
  return 0;
}

int RtdeLink::setEventHandler(std::function<void(int)> cb) {
  std::lock_guard<std::mutex> tables(tables_mtx_);
  event_cb_ = std::move(cb);
  return 0;
}

// ---- the end of a link ----

int RtdeLink::disconnect() {
  // A link that never connected, including every UDP link, returns 0 here without change.
  std::lock_guard<std::recursive_mutex> lock(mtx_);
  if (!connected_) return 0;
  std::shared_ptr<RtdeSocket> socket;
  {
    std::lock_guard<std::mutex> socket_lock(socket_mtx_);
    socket.swap(sock_);
    rest_.clear();
  }
  // The nonzero result of shutdown is the error reported below.
  const int error = socket ? socket->shutdown() : 0;
  logined_ = false;
  connected_ = false;
  socket.reset();
  // The maps, version, topics and callbacks are gone after this; a new attach and fresh topics are
  // needed.
  reset();
  wake();
  // On a shutdown error neither cv_ is notified nor the Disconnected event sent.
  if (error != 0) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << wording_.disconnect_failed << errorText(error);
    return -1;
  }
  RTDE_LOG(*this, LOGLEVEL_INFO) << wording_.disconnected;
  cv_.notify_one();
  deliverEvent(RtdeClient::Disconnected);
  return 0;
}

// The handler runs outside the tables lock; its exceptions are logged so they never reach
// disconnect() or the receive thread.
void RtdeLink::deliverEvent(int event) {
  std::function<void(int)> handler;
  {
    std::lock_guard<std::mutex> tables(tables_mtx_);
    handler = event_cb_;
  }
  if (!handler) return;
  try {
    handler(event);
  } catch (const std::exception& e) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << "RTDE event handler failed: " << e.what();
  } catch (...) {
    RTDE_LOG(*this, LOGLEVEL_ERROR) << "RTDE event handler failed";
  }
}

// Called from the constructor and from disconnect(): every channel becomes free and the version
// returns to -1.
void RtdeLink::reset() {
  std::lock_guard<std::mutex> tables(tables_mtx_);
  fillChannels(reserved_input_chanels_);
  fillChannels(reserved_output_chanels_);
  to_server_recps_.clear();
  from_server_recps_.clear();
  input_map_.clear();
  output_map_.clear();
  input_cbs_.clear();
  input_monit_.clear();
  protocol_version_ = -1;
}

}  // namespace orvo_sdk
}  // namespace telm
