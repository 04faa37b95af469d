// The controller's frame writer and strict frame reader.

#include "frame_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace telm::sim {
namespace {

// Each int is truncated to a char, so byte tables can mix numbers and character literals.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) {
    out.push_back(static_cast<char>(v));
  }
  return out;
}

// A version 1 header is three fixed start bytes, a version byte and a four-byte big-endian length.
// Version 0 uses a two-byte length. For example, a 0x10203-byte payload gives length bytes
// 0,1,2,3, and a 0x1234-byte payload gives 0x12,0x34.
TEST(FrameCodec, EncodesBothVersionsBigEndian) {
  EXPECT_EQ(encodeFrame("abc", 1), bytes({0x53, 0x4F, 0x46, 1, 0, 0, 0, 3, 'a', 'b', 'c'}));
  EXPECT_EQ(encodeFrame("abc", 0), bytes({0x53, 0x4F, 0x46, 0, 0, 3, 'a', 'b', 'c'}));
  EXPECT_EQ(encodeFrame("", 1), bytes({0x53, 0x4F, 0x46, 1, 0, 0, 0, 0}));
  const std::string long_payload(0x10203, 'x');
  EXPECT_EQ(encodeFrame(long_payload, 1).substr(4, 4), bytes({0, 1, 2, 3}));
  EXPECT_EQ(encodeFrame(std::string(0x1234, 'y'), 0).substr(4, 2), bytes({0x12, 0x34}));
}

// Version 2 is refused. Version 0 has a two-byte length field, so 65535 bytes is the most it can
// carry and 65536 throws.
TEST(FrameCodec, RefusesWhatCannotBeFramed) {
  EXPECT_THROW(encodeFrame("x", 2), std::invalid_argument);
  EXPECT_THROW(encodeFrame(std::string(65536, 'x'), 0), std::invalid_argument);
  EXPECT_NO_THROW(encodeFrame(std::string(65535, 'x'), 0));
}

// The two-frame stream is fed in three pieces: the first cut is at every position and the second
// at every third position from it, so empty feeds occur too. Every split must give the same two
// frames and leave the reader idle.
TEST(FrameReader, DeliversAFrameSplitAtEveryPosition) {
  for (int version : {0, 1}) {
    const std::string stream = encodeFrame("{\"x\":1}", version) + encodeFrame("second", 1);
    for (std::size_t cut1 = 0; cut1 <= stream.size(); ++cut1) {
      for (std::size_t cut2 = cut1; cut2 <= stream.size(); cut2 += 3) {
        FrameReader reader;
        std::vector<Frame> frames;
        ASSERT_TRUE(reader.feed(stream.data(), cut1, frames));
        ASSERT_TRUE(reader.feed(stream.data() + cut1, cut2 - cut1, frames));
        ASSERT_TRUE(reader.feed(stream.data() + cut2, stream.size() - cut2, frames));
        ASSERT_EQ(frames.size(), 2U) << cut1 << "/" << cut2;
        EXPECT_EQ(frames[0].payload, "{\"x\":1}");
        EXPECT_EQ(frames[0].version, version);
        EXPECT_EQ(frames[1].payload, "second");
        EXPECT_TRUE(reader.idle());
      }
    }
  }
}

// A zero-length frame is complete once its header is read, so no further bytes are needed to
// deliver it.
TEST(FrameReader, EmptyPayloadIsDeliveredAtOnce) {
  FrameReader reader;
  std::vector<Frame> frames;
  const std::string frame = encodeFrame("", 1);
  ASSERT_TRUE(reader.feed(frame.data(), frame.size(), frames));
  ASSERT_EQ(frames.size(), 1U);
  EXPECT_EQ(frames[0].payload, "");
}

struct BadStream {
  const char* name;
  std::string bytes;
  const char* error_part;
};

// Each malformed stream makes feed return false and leaves an error containing the expected word.
// Both a 0x01000001 length and any length with the top bit set exceed the cap.
TEST(FrameReader, ProtocolErrorsStopTheStream) {
  const BadStream cases[] = {
      {"leading garbage", "xSOF", "start byte"},
      {"broken start", "SOX", "start byte"},
      {"version 2", bytes({'S', 'O', 'F', 2}), "version"},
      {"length above the cap", bytes({'S', 'O', 'F', 1, 0x01, 0, 0, 1}), "exceeds"},
      {"top bit length", bytes({'S', 'O', 'F', 1, 0x80, 0, 0, 0}), "exceeds"},
      {"garbage after a frame", encodeFrame("ok", 1) + "?", "start byte"},
  };
  for (const BadStream& c : cases) {
    FrameReader reader;
    std::vector<Frame> frames;
    EXPECT_FALSE(reader.feed(c.bytes.data(), c.bytes.size(), frames)) << c.name;
    EXPECT_NE(reader.error().find(c.error_part), std::string::npos) << c.name << ": " << reader.error();
    // Nothing more is accepted once the stream is broken.
    const std::string good = encodeFrame("x", 1);
    EXPECT_FALSE(reader.feed(good.data(), good.size(), frames)) << c.name;
  }
}

// A frame finished before the junk stays in the output vector even though feed returns false.
TEST(FrameReader, FramesBeforeAnErrorAreKept) {
  FrameReader reader;
  std::vector<Frame> frames;
  const std::string stream = encodeFrame("first", 1) + "junk";
  EXPECT_FALSE(reader.feed(stream.data(), stream.size(), frames));
  ASSERT_EQ(frames.size(), 1U);
  EXPECT_EQ(frames[0].payload, "first");
}

}  // namespace
}  // namespace telm::sim
