/*
 * Checks the logging helpers: file_name cuts a path down to its base name, even at compile time,
 * and the default handler writes one tagged line per message to standard error. A Log object takes
 * a handler, or an empty one to select the default. It collects what is streamed after Get and
 * passes it on as one record per statement or per flush, with the level, file and line given to
 * Get. Sink stands in for a handler and stores each record for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvo/log.h"

namespace {

struct Record {
  int level;
  std::string file;
  int line;
  std::string message;
  // Comparing all four fields lets a whole expected vector be checked in one comparison.
  bool operator==(const Record& o) const {
    return level == o.level && file == o.file && line == o.line && message == o.message;
  }
};

struct Sink {
  std::vector<Record> records;
  // The lambda captures this, so the Sink must outlive every Log that uses the handler; each
  // record copies file into a std::string.
  telm::LogHandler handler() {
    return [this](int level, const char* file, int line, const std::string& message) {
      records.push_back({level, file, line, message});
    };
  }
};

TEST(FileName, TakesThePartAfterTheLastSlash) {
  const std::pair<const char*, const char*> cases[] = {
      {"/src/net/conn", "conn"}, {"conn", "conn"}, {"dir/", ""}, {"/", ""}, {"", ""}, {"a/b.cpp", "b.cpp"},
  };
  // Worked: "dir/" gives "" because nothing follows its last slash.
  for (const auto& [path, expected] : cases) EXPECT_STREQ(telm::file_name(path), expected) << path;
  // This only compiles if file_name can be evaluated at compile time.
  static_assert(telm::file_name("/x/y/z.cpp")[0] == 'z', "usable at compile time");
}

TEST(DefaultLogHandler, PrintsLevelFileLineAndMessageToStandardError) {
  // Each line is "[level] [file:line] message" plus a newline; levels outside the named ones, such
  // as 9 and -1, print as "[Unknown]".
  const std::pair<int, const char*> cases[] = {
      {telm::LOGLEVEL_FATAL, "[Critical] [unit:7] text\n"},  {telm::LOGLEVEL_ERROR, "[Error] [unit:7] text\n"},
      {telm::LOGLEVEL_WARNING, "[Warning] [unit:7] text\n"}, {telm::LOGLEVEL_INFO, "[Info] [unit:7] text\n"},
      {telm::LOGLEVEL_DEBUG, "[Debug] [unit:7] text\n"},     {telm::LOGLEVEL_BACKTRACE, "[BackTrace] [unit:7] text\n"},
      {9, "[Unknown] [unit:7] text\n"},                      {-1, "[Unknown] [unit:7] text\n"},
  };
  for (const auto& [level, expected] : cases) {
    testing::internal::CaptureStderr();
    telm::GetDefaultLogHandler()(level, "unit", 7, "text");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
  }
}

TEST(Log, AnEmptyHandlerSelectsTheDefault) {
  testing::internal::CaptureStderr();
  // A default-constructed LogHandler is empty, and Log then writes through the default handler,
  // giving the same line as the handler called directly.
  telm::Log(telm::LogHandler{}).Get(telm::LOGLEVEL_WARNING, "unit", 7) << "te" << "xt";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Warning] [unit:7] text\n");
}

TEST(Log, DeliversOneMessagePerStatement) {
  // The braces bound each statement. The records show that LOGLEVEL_DEBUG is 4 and LOGLEVEL_INFO
  // is 3, and that the ERROR statement, which streams nothing, gives no record.
  Sink sink;
  { telm::Log(sink.handler()).Get(telm::LOGLEVEL_DEBUG, "f.cpp", 3) << "value " << 42 << ' ' << 1.5; }
  { telm::Log(sink.handler()).Get(telm::LOGLEVEL_INFO, "f.cpp", 4) << "two\nlines"; }
  { telm::Log(sink.handler()).Get(telm::LOGLEVEL_ERROR, "f.cpp", 5); }
  EXPECT_EQ(sink.records, (std::vector<Record>{{4, "f.cpp", 3, "value 42 1.5"}, {3, "f.cpp", 4, "two\nlines"}}));
}

TEST(Log, AFlushInTheMiddleStartsAnotherMessageWithTheSameOrigin) {
  Sink sink;
  // std::endl flushes, so "first\n" ends as one record and "second" follows as another with the
  // same g.cpp:9; the 2 in both records is LOGLEVEL_WARNING.
  telm::Log(sink.handler()).Get(telm::LOGLEVEL_WARNING, "g.cpp", 9) << "first" << std::endl << "second";
  EXPECT_EQ(sink.records, (std::vector<Record>{{2, "g.cpp", 9, "first\n"}, {2, "g.cpp", 9, "second"}}));
}

TEST(Log, TheMacroPassesTheSourceBaseNameAndLine) {
  Sink sink;
  // The macro stands on the next line, so __LINE__ + 1 is the line it should report; the file must
  // arrive reduced to its base name "log_test.cpp".
  const int line = __LINE__ + 1;
  TELM_LOG(sink.handler(), telm::LOGLEVEL_INFO) << "hello";
  ASSERT_EQ(sink.records.size(), 1u);
  EXPECT_EQ(sink.records[0], (Record{3, "log_test.cpp", line, "hello"}));
}

}  // namespace
