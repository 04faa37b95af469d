// The chunk writer: the exact text a composer produces.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "script/script_writer.h"

namespace {

using telm::orvo_sdk::ScriptWriter;
using namespace std::string_literals;  // "..."s keeps the NUL byte of a golden text

// One golden case holds four things: the suffix used in the test name, the chunk name given to the
// writer, the calls that compose its body, and the exact text build() must return.
struct WriterCase {
  const char* name;
  const char* chunk;
  std::function<void(ScriptWriter&)> compose;
  std::string text;
};

// The cases pin down the format. The body is wrapped as "def <chunk>() \n" … "end\n". Appending a
// whole line adds a line feed, but the length-taking append writes only the bytes given. So "x = "
// and "42\n" make one line, and "a\0b" runs straight into the closing "end". An explicit end()
// writes its own "end\n" before the closing one.
const WriterCase kWriterCases[] = {
    {"two_lines", "blink", [](ScriptWriter& w) { w.append("a = 1").append("b = 2"); },
     "def blink() \na = 1\nb = 2\nend\n"},
    {"nothing_written", "idle", [](ScriptWriter&) {}, "def idle() \nend\n"},
    {"own_end_then_closing_end", "loop",
     [](ScriptWriter& w) { w.append("while true do").append("sleep(1)").end(); },
     "def loop() \nwhile true do\nsleep(1)\nend\nend\n"},
    {"bytes_without_line_feed", "raw",
     [](ScriptWriter& w) { w.append("x = ", 4).append("42\n", 3).append(std::string("y")); },
     "def raw() \nx = 42\ny\nend\n"},
    {"bytes_with_nul", "nul", [](ScriptWriter& w) { w.append("a\0b", 3); }, "def nul() \na\0bend\n"s},
    {"statement_helpers_write_nothing", "moves",
     [](ScriptWriter& w) {
       // The statement helpers are called without arguments here and add nothing after "p = 1".
       w.append("p = 1").moveJoint().moveLine().ifCondition().elseCondition().elseIfCondition().whileCondition();
     },
     "def moves() \np = 1\nend\n"},
};

class WriterTest : public testing::TestWithParam<WriterCase> {};

TEST_P(WriterTest, BuildsTheGoldenText) {
  telm::orvo_sdk::detail::ScriptWriter writer(GetParam().chunk);
  GetParam().compose(writer);
  EXPECT_EQ(writer.build(), GetParam().text);
}

// Each case's name becomes its test name, so every name must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Chunks, WriterTest, testing::ValuesIn(kWriterCases),
                         [](const testing::TestParamInfo<WriterCase>& info) { return info.param.name; });

}  // namespace
