// The event splitter: the same objects come out however the stream is cut
// into reads, and strings holding braces or "} {" stay whole.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "script/event_splitter.h"

namespace {

using telm::orvo_sdk::EventSplitter;
using Piece = EventSplitter::Piece;
using Pieces = std::vector<std::pair<Piece, std::string>>;

// Feeds each string as one read into the same splitter and collects every piece in sink order. The
// sink copies each string_view into a string, since the view is only valid during the call.
Pieces feedInReads(EventSplitter& splitter, const std::vector<std::string>& reads) {
  Pieces pieces;
  const EventSplitter::Sink sink = [&](Piece kind, std::string_view text) { pieces.emplace_back(kind, text); };
  for (const auto& read : reads) splitter.feed(read, sink);
  return pieces;
}

// A fresh splitter per call, so no state leaks between tests.
Pieces feedInReads(const std::vector<std::string>& reads) {
  EventSplitter splitter;
  return feedInReads(splitter, reads);
}

// The first object nests braces in a value. The second holds "} {" and escaped quotes and braces
// in strings. The third ends a name with an escaped backslash, so the following quote really
// closes the string. The fourth has unbalanced braces inside a string.
const std::vector<std::string> kObjects = {
    R"({"event":"updateVariable","name":"a","value":{"t":[1,{"u":2}]}})",
    R"({"event":"error","data":"} {","traceback":"{\"x\": \"}\"}"})",
    R"({"event":"updateVariable","name":"q\\","value":"\\\"}{"})",
    R"({"event":"updateVariable","name":"b","value":"{{{ unbalanced in a string"})",
};

// The object at index 1 is followed by "\r\n\r\n" and the others by "\n". A final "\r\n\r\n"
// closes the second batch.
std::string stream() {
  std::string text;
  for (std::size_t i = 0; i < kObjects.size(); ++i) {
    text += kObjects[i];
    text += i == 1 ? "\r\n\r\n" : "\n";  // two batches, objects separated by any white space
  }
  return text + "\r\n\r\n";
}

// Only whole objects are expected: the white space between them never becomes a piece.
Pieces expectedObjects() {
  Pieces pieces;
  for (const auto& object : kObjects) pieces.emplace_back(Piece::Object, object);
  return pieces;
}

TEST(EventSplitter, WholeStreamInOneRead) { EXPECT_EQ(feedInReads({stream()}), expectedObjects()); }

// Cuts run from 0 to the full size, so an empty first or second read is tried too.
TEST(EventSplitter, EveryCutIntoTwoReads) {
  const std::string text = stream();
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    EXPECT_EQ(feedInReads({text.substr(0, cut), text.substr(cut)}), expectedObjects()) << "cut at " << cut;
  }
}

// Every byte arrives alone, so each string, escape and brace state has to survive across reads.
TEST(EventSplitter, OneByteReads) {
  std::vector<std::string> reads;
  for (const char c : stream()) reads.emplace_back(1, c);
  EXPECT_EQ(feedInReads(reads), expectedObjects());
}

// A closing brace at depth zero ends the object even with no separator after it.
TEST(EventSplitter, ObjectsWithoutWhiteSpaceBetweenThemAreStillTwo) {
  EXPECT_EQ(feedInReads({R"({"a":1}{"b":2})"}), (Pieces{{Piece::Object, R"({"a":1})"}, {Piece::Object, R"({"b":2})"}}));
}

// Text outside an object comes out as a Stray piece, trimmed of white space. The "x" before "{" is
// its own piece, and the object after it is still found.
TEST(EventSplitter, StrayTextIsReportedAndSkipped) {
  EXPECT_EQ(feedInReads({"garbage\r\n\r\n", R"(x{"a":1})", "\r\n\r\n"}),
            (Pieces{{Piece::Stray, "garbage"}, {Piece::Stray, "x"}, {Piece::Object, R"({"a":1})"}}));
  EXPECT_EQ(feedInReads({" \t\r\n\r\n"}), Pieces{}) << "white space alone is no piece";
}

// The limit is 32 bytes. The oversize piece carries the first 32 bytes, and the rest of the object
// is skipped to its real end. The 100 '}' sit inside a string, so they do not end it. The cut at
// 40 makes the skip span two reads.
TEST(EventSplitter, OversizeObjectIsSkippedToItsEnd) {
  EventSplitter splitter(32);
  const std::string big = R"({"event":"updateVariable","value":")" + std::string(100, '}') + R"("})";
  const Pieces pieces = feedInReads(splitter, {big.substr(0, 40), big.substr(40) + "\n" + R"({"a":1})"});
  ASSERT_EQ(pieces.size(), 2U);
  EXPECT_EQ(pieces[0].first, Piece::Oversize);
  EXPECT_EQ(pieces[0].second, big.substr(0, 32));
  EXPECT_EQ(pieces[1], (std::pair<Piece, std::string>{Piece::Object, R"({"a":1})"}));
}

// "} {" lies inside a string, so the object stays open after the read and no piece comes out.
// reset drops that partial state, so the next object parses on its own.
TEST(EventSplitter, ResetForgetsAPartialObject) {
  EventSplitter splitter;
  EXPECT_TRUE(feedInReads(splitter, {R"({"a":"} {)"}).empty());
  EXPECT_TRUE(splitter.insideObject());
  splitter.reset();
  EXPECT_FALSE(splitter.insideObject());
  EXPECT_EQ(feedInReads(splitter, {R"({"b":2})"}), (Pieces{{Piece::Object, R"({"b":2})"}}));
}

}  // namespace
