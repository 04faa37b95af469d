// This program replaces operator new and delete (below) to watch allocation
// sizes; GCC cannot see that the pair matches once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framing/frame_encode.h"
#include "framing/package_dispatch.h"

// The largest single allocation of this program: a reassembler must not
// allocate what a peer merely announces.
namespace {
// The largest size ever requested from the replaced operator new. Tests reset it to zero before
// measuring.
std::atomic<std::size_t> g_largest_allocation{0};
}  // namespace

// compare_exchange_weak reloads seen when it fails, so the loop ends once size is no longer larger
// or the store succeeds. For example, with 100 recorded, a request for 50 changes nothing. A
// zero-size request asks malloc for one byte, and a null result throws bad_alloc.
void* operator new(std::size_t size) {
  std::size_t seen = g_largest_allocation.load();
  while (size > seen && !g_largest_allocation.compare_exchange_weak(seen, size)) {
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Both forms free what the malloc above returned; the sized one may be chosen by the compiler.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using telm::PackageDispatch;
using Bytes = std::vector<char>;

struct Frame {
  char version;
  std::string payload;
  // Needed so ASSERT_EQ can compare and print whole frame lists.
  bool operator==(const Frame& o) const { return version == o.version && payload == o.payload; }
};

Bytes bytesOf(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// EXPECT, so a refused encoding is reported but still returns what was written, possibly nothing.
Bytes frameOf(char version, const std::string& payload) {
  Bytes out;
  EXPECT_TRUE(telm::encode(version, payload, out));
  return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Collects every delivered frame.
struct Collector {
  std::vector<Frame> frames;
  int result = 0;
  // Copies each payload into a string and returns result, so a test can choose what a completed
  // frame makes dispatch return.
  PackageDispatch dispatch{[this](char* data, std::size_t len, char version) {
    frames.push_back({version, std::string(data, len)});
    return result;
  }};
  // Passes bytes [from, to), with to clamped to the size, so feed(stream, 5) sends everything from
  // index 5 on. const_cast is needed because dispatch takes a non-const pointer.
  int feed(const Bytes& bytes, std::size_t from = 0, std::size_t to = std::string::npos) {
    to = std::min(to, bytes.size());
    return dispatch.dispatch(const_cast<char*>(bytes.data()) + from, to - from);
  }
};

struct EncodeCase {
  const char* name;
  char version;
  std::string message;
  Bytes expected;
};

TEST(FrameEncode, WritesHeaderLengthAndPayload) {
  // A frame is 'S','O','F', a version byte, then a length (4 bytes for version 1, 2 for version 0)
  // and the payload. So "abc" takes 11 bytes in version 1 and 9 in version 0. For version 2: 4 + 3
  // + two zero bytes = 9.
  const EncodeCase cases[] = {
      {"v1", 1, "abc", bytesOf({0x53, 0x4F, 0x46, 0x01, 0, 0, 0, 3, 'a', 'b', 'c'})},
      {"v0", 0, "abc", bytesOf({0x53, 0x4F, 0x46, 0x00, 0, 3, 'a', 'b', 'c'})},
      {"v1 empty", 1, "", bytesOf({0x53, 0x4F, 0x46, 0x01, 0, 0, 0, 0})},
      {"v0 empty", 0, "", bytesOf({0x53, 0x4F, 0x46, 0x00, 0, 0})},
      // Another version has no length bytes but keeps the nominal frame size.
      {"v2", 2, "abc", bytesOf({0x53, 0x4F, 0x46, 0x02, 'a', 'b', 'c', 0, 0})},
  };
  for (const auto& c : cases) {
    Bytes out;
    EXPECT_TRUE(telm::encode(c.version, c.message, out)) << c.name;
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(FrameEncode, LengthBytesAreBigEndian) {
  const std::string v0(0x1234, 'x');
  const std::string v1(0x012345, 'y');
  Bytes out0, out1;
  ASSERT_TRUE(telm::encode(0, v0, out0));
  ASSERT_TRUE(telm::encode(1, v1, out1));
  // 0x1234 is written as 12 34 at offsets 4–5, and 0x012345 as 00 01 23 45 at offsets 4–7.
  EXPECT_EQ(Bytes(out0.begin() + 4, out0.begin() + 6), bytesOf({0x12, 0x34}));
  EXPECT_EQ(Bytes(out1.begin() + 4, out1.begin() + 8), bytesOf({0x00, 0x01, 0x23, 0x45}));
  EXPECT_EQ(out1.size(), 8u + v1.size());
}

TEST(FrameEncode, VersionZeroRefusesPayloadsOver65535Bytes) {
  Bytes out;
  // 65535 is the largest length two bytes can hold; the frame is 6 + 65535 bytes.
  EXPECT_TRUE(telm::encode(0, std::string(65535, 'a'), out));
  EXPECT_EQ(out.size(), 6u + 65535u);

  Bytes refused;
  EXPECT_FALSE(telm::encode(0, std::string(65536, 'a'), refused));
  EXPECT_TRUE(refused.empty()) << "nothing, rather than a length taken modulo 65536";

  const std::vector<unsigned char> realtime_payload(70000, 7);
  // The byte-vector overload follows the same limit: 70000 bytes are refused in version 0 but
  // accepted in version 1.
  EXPECT_FALSE(telm::encode(0, realtime_payload, refused));
  EXPECT_TRUE(telm::encode(1, realtime_payload, refused));
}

// A stream with both versions, lengths of one and two significant bytes, an empty payload, garbage and false starts between frames.
const std::vector<Frame> kStreamFrames = {
    {1, "hello"}, {0, std::string(300, 'S')}, {1, ""}, {1, std::string(1000, 'O')}, {0, "x"}, {1, "SOF"},
};

// Puts junk and false starts between frames. A lone "S" before a frame makes "SSOF", "SOF"
// followed by 9 names an unknown version, and the last payload is itself "SOF".
Bytes multiFrameStream() {
  return concat({text("junk"), frameOf(1, kStreamFrames[0].payload), text("S"), frameOf(0, kStreamFrames[1].payload),
                 text("SO"), frameOf(1, kStreamFrames[2].payload), frameOf(1, kStreamFrames[3].payload),
                 bytesOf({'S', 'O', 'F', 9}), frameOf(0, kStreamFrames[4].payload),
                 frameOf(1, kStreamFrames[5].payload)});
}

TEST(PackageDispatch, DeliversEveryFrameWhateverTheSplitPosition) {
  const Bytes stream = multiFrameStream();
  // Covers every split from 0 (all in the second chunk) to the full size (all in the first), with
  // a fresh Collector each time so no state carries over.
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    Collector c;
    c.feed(stream, 0, split);
    c.feed(stream, split);
    ASSERT_EQ(c.frames, kStreamFrames) << "split at " << split;
  }
}

TEST(PackageDispatch, DeliversEveryFrameWhateverTwoSplitPositionsInTheHeaders) {
  // All pairs of cut points within a region dense with headers.
  const Bytes stream = concat({frameOf(1, "ab"), text("SS"), frameOf(0, "cd"), frameOf(1, "")});
  const std::vector<Frame> expected = {{1, "ab"}, {0, "cd"}, {1, ""}};
  // a == b and the ends of the range give empty chunks, which must be harmless too.
  for (std::size_t a = 0; a <= stream.size(); ++a) {
    for (std::size_t b = a; b <= stream.size(); ++b) {
      Collector c;
      c.feed(stream, 0, a);
      c.feed(stream, a, b);
      c.feed(stream, b);
      ASSERT_EQ(c.frames, expected) << "cuts at " << a << " and " << b;
    }
  }
}

TEST(PackageDispatch, DeliversALargeFrameSplitInItsLengthAndPayload) {
  const std::string payload(0x012345, 'p');
  const Bytes frame = frameOf(1, payload);
  // Splits 4 to 9 fall in the version, length and first payload bytes of the 8-byte header frame.
  // 0x012344 leaves only the last nine bytes for the second chunk.
  for (std::size_t split : {4u, 5u, 6u, 7u, 8u, 9u, 10240u, 0x012344u}) {
    Collector c;
    c.feed(frame, 0, split);
    c.feed(frame, split);
    ASSERT_EQ(c.frames, (std::vector<Frame>{{1, payload}})) << "split at " << split;
  }
}

TEST(PackageDispatch, DeliversEveryFrameFedOneByteAtATime) {
  const Bytes stream = multiFrameStream();
  Collector c;
  // The most fragmented feeding: every state transition happens across call boundaries.
  for (std::size_t i = 0; i < stream.size(); ++i) c.feed(stream, i, i + 1);
  EXPECT_EQ(c.frames, kStreamFrames);
}

struct ResyncCase {
  const char* name;
  Bytes stream;
  std::vector<Frame> expected;
};

TEST(PackageDispatch, ResynchronisesAfterBytesThatStartNoFrame) {
  const Bytes good = frameOf(1, "ok");
  const Bytes bad_version = concat({bytesOf({'S', 'O', 'F', 2, 0, 0}), frameOf(1, "inner")});
  // Each stream must yield exactly the listed frames. For "SOS", the third byte S starts the real
  // frame once "OF…" follows. Over-cap and top-bit lengths (0x7FFFFFFF, 0xFFFFFFFF) are dropped,
  // and scanning resumes to find the good frame.
  const ResyncCase cases[] = {
      {"garbage before", concat({text("xyz\x01\xFF"), good}), {{1, "ok"}}},
      {"S S O F starts at the second S", concat({text("S"), good}), {{1, "ok"}}},
      {"S O X re-examines X", concat({text("SOX"), good}), {{1, "ok"}}},
      {"S O S", concat({text("SOS"), Bytes(good.begin() + 1, good.end())}), {{1, "ok"}}},
      {"version 2 is abandoned; a frame in its length bytes is found", bad_version, {{1, "inner"}}},
      {"frame inside an abandoned frame's payload",
       concat({bytesOf({'S', 'O', 'F', 7}), frameOf(0, "a"), good}),
       {{0, "a"}, {1, "ok"}}},
      {"two frames in one chunk, in order", concat({frameOf(0, "first"), frameOf(1, "second")}),
       {{0, "first"}, {1, "second"}}},
      {"announced length over the cap is dropped",
       concat({bytesOf({'S', 'O', 'F', 1, 0x7F, 0xFF, 0xFF, 0xFF}), good}),
       {{1, "ok"}}},
      {"length with the top bit set is dropped",
       concat({bytesOf({'S', 'O', 'F', 1, 0xFF, 0xFF, 0xFF, 0xFF}), good}),
       {{1, "ok"}}},
  };
  for (const auto& c : cases) {
    Collector col;
    col.feed(c.stream);
    EXPECT_EQ(col.frames, c.expected) << c.name;
    // HEAD_S is the reset state, so no partial frame may be left behind.
    EXPECT_EQ(col.dispatch.state(), PackageDispatch::HEAD_S) << c.name;
  }
}

struct ResultCase {
  const char* name;
  Bytes chunk;
  int expected;
};

TEST(PackageDispatch, ResultIsThatOfTheLastStep) {
  const Bytes frame = frameOf(1, "abc");
  // dispatch returns what the chunk's last byte produced: the handler's result when it completes a
  // frame, kRejectedS when it is refused while waiting for 'S', kOversize for a length over the
  // cap, and 0 while more bytes are needed or for an empty chunk.
  const ResultCase cases[] = {
      {"last byte completes a frame", frame, 42},
      {"empty payload completes at its last length byte", frameOf(0, ""), 42},
      {"last byte rejected in HEAD_S", concat({frame, text("x")}), PackageDispatch::kRejectedS},
      {"last byte rejected after S is examined again", text("Sx"), PackageDispatch::kRejectedS},
      {"payload still missing", Bytes(frame.begin(), frame.end() - 1), 0},
      {"ends on an S", concat({frame, text("S")}), 0},
      {"oversize length", bytesOf({'S', 'O', 'F', 1, 0x10, 0, 0, 0}), PackageDispatch::kOversize},
      {"nothing given", Bytes{}, 0},
  };
  for (const auto& c : cases) {
    Collector col;
    col.result = 42;
    EXPECT_EQ(col.feed(c.chunk), c.expected) << c.name;
  }
}

// A zero-length frame completes at its last length byte, without waiting for a byte after it.
TEST(PackageDispatch, EmptyPayloadAtTheEndOfAChunkIsDeliveredAtOnce) {
  Collector c;
  c.feed(concat({frameOf(1, "a"), frameOf(1, "")}));
  EXPECT_EQ(c.frames, (std::vector<Frame>{{1, "a"}, {1, ""}}));
}

TEST(PackageDispatch, ResetDropsAPartialFrame) {
  const Bytes first = frameOf(1, "dropped payload");
  Collector c;
  // 12 bytes are 8 header bytes and 4 payload bytes, so the reassembler is in BODY with length 15,
  // the size of "dropped payload". After reset, the remaining "ped payload" bytes hold no "SOF"
  // and are discarded, leaving only "next".
  c.feed(first, 0, 12);
  EXPECT_EQ(c.dispatch.state(), PackageDispatch::BODY);
  EXPECT_EQ(c.dispatch.length(), 15);
  c.dispatch.reset();
  EXPECT_EQ(c.dispatch.state(), PackageDispatch::HEAD_S);
  EXPECT_EQ(c.dispatch.length(), 0);
  EXPECT_TRUE(c.dispatch.buffer().empty());
  c.feed(concat({Bytes(first.begin() + 12, first.end()), frameOf(0, "next")}));
  EXPECT_EQ(c.frames, (std::vector<Frame>{{0, "next"}}));
}

TEST(PackageDispatch, HandlerMayResetDuringDelivery) {
  std::vector<std::string> seen;
  PackageDispatch d;
  const Bytes stream = concat({frameOf(1, "one"), frameOf(1, "two")});
  // Resetting inside the handler still lets the second frame of the same chunk through.
  d.dispatch(const_cast<char*>(stream.data()), stream.size(), [&](char* p, std::size_t n, char) {
    seen.emplace_back(p, n);
    d.reset();
    return 0;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
}

// A handler passed to the call is used instead of the constructor's. Without one, the
// constructor's applies. With neither, the frame is consumed, 0 is returned and the state is back
// in HEAD_S.
TEST(PackageDispatch, CallHandlerWinsOverConstructorHandlerAndNoneIsFine) {
  int constructor_calls = 0;
  int call_calls = 0;
  PackageDispatch d([&](char*, std::size_t, char) { return ++constructor_calls; });
  Bytes frame = frameOf(1, "x");
  d.dispatch(frame.data(), frame.size(), [&](char*, std::size_t, char) { return ++call_calls; });
  d.dispatch(frame.data(), frame.size());
  EXPECT_EQ(call_calls, 1);
  EXPECT_EQ(constructor_calls, 1);

  PackageDispatch silent;
  EXPECT_EQ(silent.dispatch(frame.data(), frame.size()), 0);
  EXPECT_EQ(silent.state(), PackageDispatch::HEAD_S);
}

// The exception leaves dispatch, yet the next frame is still delivered, so the throw leaves no
// state that blocks later input.
TEST(PackageDispatch, AThrowingHandlerLeavesTheReassemblerUsable) {
  bool fail = true;
  std::vector<std::string> seen;
  PackageDispatch d([&](char* p, std::size_t n, char) {
    if (fail) throw std::runtime_error("handler failed");
    seen.emplace_back(p, n);
    return 0;
  });
  Bytes frame = frameOf(1, "x");
  EXPECT_THROW(d.dispatch(frame.data(), frame.size()), std::runtime_error);
  fail = false;
  Bytes next = frameOf(1, "y");
  d.dispatch(next.data(), next.size());
  EXPECT_EQ(seen, std::vector<std::string>{"y"});
}

TEST(PackageDispatch, DoesNotAllocateWhatAPeerOnlyAnnounces) {
  // Announce 64 MiB - 1 (within the cap) and send a few bytes of it.
  const Bytes header = bytesOf({'S', 'O', 'F', 1, 0x03, 0xFF, 0xFF, 0xFF});
  const Bytes some = text("0123456789");
  PackageDispatch d;
  // Reset just before the two calls, so earlier allocations do not count. BODY shows the announced
  // length was accepted, while the largest allocation stays under 1 MiB.
  g_largest_allocation = 0;
  d.dispatch(const_cast<char*>(header.data()), header.size());
  d.dispatch(const_cast<char*>(some.data()), some.size());
  EXPECT_LT(g_largest_allocation.load(), std::size_t{1} << 20);
  EXPECT_EQ(d.state(), PackageDispatch::BODY);
}

TEST(PackageDispatch, CapIsAConstructorChoice) {
  // Replacing the Collector's dispatcher with one capped at 4 bytes: the 5-byte "12345" is dropped
  // and the 4-byte "1234" is delivered, so a length equal to the cap is allowed.
  Collector small;
  small.dispatch = PackageDispatch(
      [&](char* p, std::size_t n, char v) {
        small.frames.push_back({v, std::string(p, n)});
        return 0;
      },
      4);
  small.feed(concat({frameOf(1, "12345"), frameOf(1, "1234")}));
  EXPECT_EQ(small.frames, (std::vector<Frame>{{1, "1234"}}));
}

// Random valid frames among garbage that cannot form a frame start, cut into
// 100000 chunks of random size: every frame arrives exactly once, in order.
TEST(PackageDispatch, RandomStreamWithGarbageDeliversEveryFrameOnce) {
  // A fixed seed makes any failing stream repeat exactly.
  std::mt19937 rng(20261213);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const std::vector<Bytes> false_starts = {
      text("S"), text("SO"), text("SOX"), text("SS"), bytesOf({'S', 'O', 'F', 5}), bytesOf({'S', 'O', 'F', 0xFF}),
      bytesOf({'S', 'O', 'F', 1, 0x40, 0, 0, 0}),  // 1 GiB announced: over the cap
  };
  std::vector<Frame> expected;
  Bytes stream;
  constexpr std::size_t kChunks = 100000;
  // Stops at about 12 bytes per chunk, so all kChunks cut points fit inside the stream.
  while (stream.size() < kChunks * 12) {
    switch (uniform(0, 2)) {
      case 0: {  // plain garbage: no byte that could start or continue "SOF"
        for (int n = uniform(1, 40); n > 0; --n) {
          char b = static_cast<char>(uniform(0, 255));
          // S, O and F become '.', so garbage can neither begin a frame nor complete one left open
          // by a false start.
          stream.push_back((b == 'S' || b == 'O' || b == 'F') ? '.' : b);
        }
        break;
      }
      case 1: {
        const auto& f = false_starts[static_cast<std::size_t>(uniform(0, static_cast<int>(false_starts.size()) - 1))];
        stream.insert(stream.end(), f.begin(), f.end());
        break;
      }
      default: {
        const char version = static_cast<char>(uniform(0, 1));
        // One frame in ten is 256 to 20000 bytes, the rest 0 to 64. Even the largest fits version
        // 0's two-byte length.
        const int size = uniform(0, 9) == 0 ? uniform(256, 20000) : uniform(0, 64);
        std::string payload(static_cast<std::size_t>(size), '\0');
        for (auto& ch : payload) ch = static_cast<char>(uniform(0, 255));
        const Bytes frame = frameOf(version, payload);
        stream.insert(stream.end(), frame.begin(), frame.end());
        expected.push_back({version, std::move(payload)});
      }
    }
  }
  // kChunks - 1 distinct random cut points.
  std::set<std::size_t> cut_set;
  // Cuts are drawn from [1, size-1], and the set keeps them distinct and sorted, so no chunk is
  // empty. The final cut at size makes exactly kChunks chunks.
  std::uniform_int_distribution<std::size_t> cut(1, stream.size() - 1);
  while (cut_set.size() < kChunks - 1) cut_set.insert(cut(rng));
  std::vector<std::size_t> cuts(cut_set.begin(), cut_set.end());
  cuts.push_back(stream.size());

  Collector c;
  std::size_t from = 0;
  for (std::size_t to : cuts) {
    c.feed(stream, from, to);
    from = to;
  }
  ASSERT_EQ(cuts.size(), kChunks);
  ASSERT_EQ(c.frames.size(), expected.size());
  // EXPECT_TRUE rather than EXPECT_EQ, so a failure does not print both very large frame lists.
  EXPECT_TRUE(c.frames == expected);
}

}  // namespace
