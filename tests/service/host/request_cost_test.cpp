// This program replaces operator new and delete (below) to count what reading
// a request allocates; GCC cannot see that the pair matches once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "welding_service/request_text.h"

namespace {
std::atomic<std::size_t> g_allocated{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocated += size;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Bytes allocated while reading the text; `refusal` is the part of the error
// expected, empty when the text must read.
std::size_t allocatedReading(const std::string& text, const std::string& refusal) {
    const std::size_t before = g_allocated;
    {
        const welding_service::RequestText read = welding_service::readRequestText(text);
        if (refusal.empty()) {
            EXPECT_FALSE(read.error) << read.error_text;
        } else {
            EXPECT_NE(read.error_text.find(refusal), std::string::npos) << read.error_text;
        }
    }
    return g_allocated - before;
}

std::string repeated(const std::string& head, const std::string& item, int count, const std::string& tail) {
    std::string text = head;
    text.reserve(head.size() + (item.size() + 1) * static_cast<std::size_t>(count) + tail.size());
    for (int i = 0; i < count; ++i) (text += i ? "," : "") += item;
    return text + tail;
}

// A request over a bound is refused before anything is built of it, on the fast
// road or the library's: however far beyond the bound it goes, refusing it costs
// next to nothing beside reading one just inside.
TEST(RequestCost, RefusingARequestOverTheValueBoundBuildsNothing) {
    const std::string call = R"({"jsonrpc":"2.0","id":7,"method":"getWeldSeamInstruction","params":[)";
    struct Case {
        const char* what;
        std::string at_bound;
        std::string over;
        const char* refusal;
    };
    const Case cases[] = {
        // The array, and two values for each element.
        {"tiny arrays", repeated("[", "[0]", 499999, "]"), repeated("[", "[0]", 1500000, "]"),
         "more than 1000000 values in one request"},
        // The call's object, four keys, three values and the params array.
        {"wide params", repeated(call, "0", 1000000 - 9, "]}"), repeated(call, "0", 1200000, "]}"),
         "more than 1000000 values in one request"},
        {"objects", repeated("[", R"({"a":1})", 333333, "]"), repeated("[", R"({"a":1})", 600000, "]"),
         "more than 1000000 values in one request"},
        // An escape leaves the text to the JSON library, which must not build it either.
        {"escaped", repeated(R"(["\n",)", "[0]", 499999, "]"), repeated(R"(["\n",)", "[0]", 1500000, "]"),
         "more than 1000000 values in one request"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t reading = allocatedReading(c.at_bound, "");
        const std::size_t refusing = allocatedReading(c.over, c.refusal);
        EXPECT_LT(refusing, reading / 100) << "reading " << reading << " bytes";
    }
}

}  // namespace
