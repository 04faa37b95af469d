// The error-code texts: the generated table against the SDK's, lookups before
// and after a build, and builds racing with lookups.

#include <QString>
#include <atomic>
#include <thread>

#include "error_code/error_translator.h"
#include "orvo/error_stack.h"
#include "proxy_fixture.h"

namespace telm::orvo_sdk::test {
namespace {

struct SdkRow {
    int code;
    const char* text;
};
// Built from the SDK's own definitions file: each row keeps the code and the text and drops the
// name.
constexpr SdkRow kSdkRows[] = {
#define TELM_ERROR_ROW(code, name, text) {code, text},
#include "orvo/error_texts.def"
#undef TELM_ERROR_ROW
};

// The SDK's text with "{}" numbered from the left and the escaped line break made real.
QString expectedText(const char* sdk_text) {
    QString text = QString::fromUtf8(sdk_text).replace("\\n", "\n");
    int n = 1;
    // Each pass replaces the leftmost "{}", so searching again from the start finds the next:
    // "changed to {}({}%)" becomes "changed to %1(%2%)".
    for (int at = text.indexOf("{}"); at >= 0; at = text.indexOf("{}"))
        text.replace(at, 2, "%" + QString::number(n++));
    return text;
}

TEST(ErrorCodeTexts, BeforeAnyBuildTheSdkTextIsGiven) {
    // Holds only while nothing in this program has built the table: until then the raw SDK text is
    // returned, and an unknown code gives "Max error code".
    ASSERT_FALSE(ErrorCode::built());
    EXPECT_EQ(ErrorCode::mytr(0), "Debug message {}");
    EXPECT_EQ(ErrorCode::mytr(12345), "Max error code");
}

TEST(ErrorCodeTexts, TheTableIsTheSdkTableUnderThePlaceholderRule) {
    ErrorCode::buildTransMap();
    ASSERT_EQ(std::size(kSdkRows), static_cast<std::size_t>(ErrorCode::kRowCount));
    ASSERT_EQ(ErrorCode::kRowCount, 279);
    for (const SdkRow& row : kSdkRows) {
        EXPECT_EQ(ErrorCode::mytr(row.code), expectedText(row.text)) << row.code;
    }
}

TEST(ErrorCodeTexts, TellingRows) {
    RobotProxy proxy;  // builds the table
    struct Case {
        int code;
        const char* text;
    };
    // -1 and 12345 have no row and fall back; code 40 keeps its leading space.
    const Case cases[] = {
        {1, "Popup title: %1, msg: %2, mode: %3"},
        {10001, "joint%1 error: over current"},
        {30307, "Slow down level changed to %1(%2%)"},
        {30092, "Cannot resume from joint position [%1].\nToo far away from paused point [%2]."},
        {40, " ICM server status changed to %1"},
        {30042, "Joint %1 temperature too high(>%2\u2103)"},
        {-1, "Max error code"},
        {12345, "Max error code"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proxy.getErrorCodeMsg(c.code), QString::fromUtf8(c.text)) << c.code;
    // The first arg fills %1 and the second fills %2.
    EXPECT_EQ(ErrorCode::mytr(30307).arg("2").arg("30"), "Slow down level changed to 2(30%)");
}

TEST(ErrorCodeTexts, ProxiesBuiltWhileAnotherThreadLooksUp) {
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!stop) {
            const QString text = ErrorCode::mytr(10001);
            // Mid-build the reader may see either the unbuilt SDK text or the built one; anything
            // else is counted.
            if (text != "joint%1 error: over current" && text != "joint{} error: over current")
                ++wrong;
        }
    });
    // Each proxy builds the table again while the reader keeps looking up.
    for (int i = 0; i < 20; ++i) RobotProxy proxy;
    stop = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace telm::orvo_sdk::test
