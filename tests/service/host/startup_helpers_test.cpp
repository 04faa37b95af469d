// The start-up helpers: identifiers, time stamps, symbol text parsing,
// demangling, running a program without a shell, and crash-log pruning.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "client/library_log_stream.h"
#include "crash_handler.h"
#include "logger/logger.h"
#include "logger/log_text.h"
#include "uuid.h"

namespace fs = std::filesystem;

namespace {

TEST(Uuid, FormAndAlphabet) {
    // Three groups of 8, 4 and 4 letters or digits; the 200 calls must all differ and use both
    // letter cases between them.
    const std::regex form("[0-9a-zA-Z]{8}-[0-9a-zA-Z]{4}-[0-9a-zA-Z]{4}");
    std::set<std::string> seen;
    bool lower = false, upper = false;
    for (int i = 0; i < 200; ++i) {
        const std::string id = get_uuid();
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
        for (char c : id) {
            lower |= c >= 'a' && c <= 'z';
            upper |= c >= 'A' && c <= 'Z';
        }
    }
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_TRUE(lower && upper);
}

TEST(CurrentTimeStr, FifteenCharacterLocalStamp) {
    // Eight date digits, an underscore and six time digits: 15 characters.
    EXPECT_TRUE(std::regex_match(current_time_str(), std::regex(R"(\d{8}_\d{6})")));
}

TEST(FrameText, NameAndAddressOfEachFrameForm) {
    struct Case {
        const char* text;
        const char* name;
        const char* address;
    };
    // A symbol before +offset in parentheses becomes the name, demangled when mangled; a bare
    // +offset gives an empty name; the remaining forms keep the whole text as the name. The
    // address is whatever follows an opening square bracket, closed or not, and is empty when
    // nothing does.
    const Case cases[] = {
        {"./torchd(_ZN15welding_service17WeldingRpcService14HandleRequest2ERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERKSt8functionIFvS8_EE+0x4f) [0x55d0c0a1b2c3]",
         "welding_service::WeldingRpcService::HandleRequest2(std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&, std::function<void (std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&)> const&)",
         "0x55d0c0a1b2c3"},
        {"./torchd(+0x1a2b) [0x55d0c0a1b2c3]", "", "0x55d0c0a1b2c3"},
        {"/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x85) [0x7f00aa]", "__libc_start_main", "0x7f00aa"},
        {"[0x7f00aa]", "[0x7f00aa]", "0x7f00aa"},
        {"no parentheses at all", "no parentheses at all", ""},
        {"odd(+0x1) [0x12", "", "0x12"},
        {"odd(x) [", "odd(x) [", ""},
    };
    for (const auto& c : cases) {
        const FrameText frame = parseFrameText(c.text);
        EXPECT_EQ(frame.name, c.name) << c.text;
        EXPECT_EQ(frame.address, c.address) << c.text;
    }
}

TEST(Demangle, NamesAndNonNames) {
    // Text that is not a mangled name comes back unchanged, the empty string included.
    EXPECT_EQ(demangle("_Z3fooi"), "foo(int)");
    EXPECT_EQ(demangle("main"), "main");
    EXPECT_EQ(demangle(""), "");
}

TEST(ExecCmdLines, RunsAProgramWithoutAShell) {
    // Shell syntax in an argument is passed on as text, never interpreted.
    EXPECT_EQ(exec_cmd_lines({"/bin/echo", "a;", "$(id)", "|", "b"}), std::vector<std::string>{"a; $(id) | b"});
    EXPECT_EQ(exec_cmd_lines({"/bin/printf", "one\\ntwo\\n"}), (std::vector<std::string>{"one", "two"}));
    // A program that cannot run gives no lines, while an empty argument list gives the single line
    // exec failed.
    EXPECT_EQ(exec_cmd_lines({"/nonexistent/tool"}), std::vector<std::string>{});
    EXPECT_EQ(exec_cmd_lines({}), std::vector<std::string>{"exec failed"});
    // A line longer than one read comes back in pieces of 255 characters.
    const auto long_line = exec_cmd_lines({"/bin/printf", std::string(600, 'x') + "\\n"});
    // 600 characters split as 255 + 255 + 90.
    ASSERT_EQ(long_line.size(), 3u);
    EXPECT_EQ(long_line[0].size(), 255u);
    EXPECT_EQ(long_line[1].size(), 255u);
    EXPECT_EQ(long_line[2].size(), 90u);
}

class CleanOldLogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name give each test its own folder.
        dir_ = fs::temp_directory_path() /
               ("clean_old_logs_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A file whose modification time is `age` seconds in the past.
    void touch(const std::string& name, int age) {
        std::ofstream(dir_ / name) << name;
        // Backdating the modification time, not the name, decides the order.
        fs::last_write_time(dir_ / name, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }
    std::set<std::string> names() const {
        std::set<std::string> result;
        for (const auto& entry : fs::directory_iterator(dir_)) result.insert(entry.path().filename().string());
        return result;
    }

    fs::path dir_;
};

TEST_F(CleanOldLogs, KeepsTheNewestTwentyAndTouchesNothingElse) {
    // Names sort the opposite way from their ages, so only times can decide.
    for (int i = 0; i < 25; ++i) touch("crash_" + std::to_string(100 + i) + ".log", 1000 - i * 10 + (i % 2));
    touch("welding.log", 5000);
    fs::create_directory(dir_ / "crash_folder");
    clean_old_logs(dir_.string(), "crash_", 20);

    const auto left = names();
    // 20 crash logs stay, plus welding.log, which lacks the prefix though it is the oldest, and
    // crash_folder, a folder that has the prefix.
    EXPECT_EQ(left.size(), 22u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(left.count("crash_" + std::to_string(100 + i) + ".log"), 0u) << i;
    for (int i = 5; i < 25; ++i) EXPECT_EQ(left.count("crash_" + std::to_string(100 + i) + ".log"), 1u) << i;
    EXPECT_EQ(left.count("welding.log"), 1u);
    EXPECT_EQ(left.count("crash_folder"), 1u);
}

TEST_F(CleanOldLogs, AtTheLimitOrMissingDirectoryNothingHappens) {
    for (int i = 0; i < 20; ++i) touch("crash_" + std::to_string(i), i);
    // Exactly 20 matching files is not over the limit, so none are removed.
    clean_old_logs(dir_.string(), "crash_", 20);
    EXPECT_EQ(names().size(), 20u);
    // A missing folder must not throw.
    clean_old_logs((dir_ / "missing").string(), "crash_", 20);
}

TEST(CrashLogDirectory, DependsOnHome) {
    const char* saved = std::getenv("HOME");
    // Copied first because the pointer from getenv may not survive the setenv calls below.
    const std::string home = saved ? saved : "";
    ::setenv("HOME", "/home/op", 1);
    EXPECT_EQ(crashLogDirectory(), "/home/op/telm_ws/log/welding");
    ::unsetenv("HOME");
    EXPECT_EQ(crashLogDirectory(), "/root/telm_ws/log/welding/crash");
    // HOME is restored only when it was set before.
    if (saved) ::setenv("HOME", home.c_str(), 1);
}

TEST(PrintableExcerpt, EscapesAndCaps) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string shown;
    };
    // Newline, CR, tab and backslash get their C escapes, other control bytes and invalid bytes
    // become \x and two hex digits, and the fourth case shows multibyte text kept unchanged. The
    // limit counts input bytes and the suffix gives the full length, so 10 bytes at limit 4 show
    // abcd...(10 bytes).
    const Case cases[] = {
        {"plain {\"a\":1}", 100, "plain {\"a\":1}"},
        {"line\nbreak\r\ttab\\", 100, "line\\nbreak\\r\\ttab\\\\"},
        {std::string("nul\0bell\x07" "del\x7f", 13), 100, "nul\\x00bell\\x07del\\x7f"},
        {"\xc3\xa4\xe6\xbc\xa2\xf0\x9f\x94\xa5", 100, "\xc3\xa4\xe6\xbc\xa2\xf0\x9f\x94\xa5"},
        {"bad \xff\xc3 end", 100, "bad \\xff\\xc3 end"},
        {"overlong \xc0\xaf surrogate \xed\xa0\x80", 100, "overlong \\xc0\\xaf surrogate \\xed\\xa0\\x80"},
        {"abcdefghij", 4, "abcd...(10 bytes)"},
        {"ab\xc3\xa4", 3, "ab\\xc3...(4 bytes)"},
    };
    for (const auto& c : cases) EXPECT_EQ(printableExcerpt(c.text, c.limit), c.shown) << c.text;
}

}  // namespace

namespace {

TEST(LibraryLog, LinesGoToTheirOwnFileEscapedAndCapped) {
    auto& out = welding_service::libraryLogStream();
    // One line built from several insertions and flushed midway must still land as a single line.
    out << "[marker-1] split " << 42 << " across" << " writes\n" << std::flush;
    out << "[marker-2] tab\there \x01 and \xff\n[marker-3] second line in one write\n";
    out << "[marker-4] " << std::string(5000, 'L') << "\n";
    // Flushed so the file holds the lines before it is read.
    spdlog::get(welding_service::kLibraryLoggerName)->flush();

    std::ifstream in(serviceLogDirectory() + "/" + welding_service::kLibraryLogFile);
    std::map<std::string, std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[marker-", 0) == 0) lines[line.substr(0, 10)] = line;
    EXPECT_EQ(lines["[marker-1]"], "[marker-1] split 42 across writes");
    EXPECT_EQ(lines["[marker-2]"], "[marker-2] tab\\there \\x01 and \\xff");
    EXPECT_EQ(lines["[marker-3]"], "[marker-3] second line in one write");
    // The 11-character prefix plus 1013 L makes 1024 kept bytes; the suffix counts the full 11 +
    // 5000 = 5011.
    EXPECT_EQ(lines["[marker-4]"], "[marker-4] " + std::string(1013, 'L') + "...(5011 bytes)");
}

}  // namespace
