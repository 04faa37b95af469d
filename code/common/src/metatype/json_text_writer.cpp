#include "common/metatype/json_text_writer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/parallel_parts.h"

namespace weld_json {

namespace {

// The text of a number. A seam's values repeat from action to action (its
// set values, offsets, speeds), so the last texts are kept, by bit pattern.
struct NumberText {
    std::uint64_t bits = 0;
    std::uint8_t length = 0;  // 0: empty
    char text[31];
};
constexpr int kNumberTextBits = 10;
thread_local NumberText number_texts[1 << kNumberTextBits];

const NumberText& numberText(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    NumberText& entry = number_texts[(bits * 0x9E3779B97F4A7C15u) >> (64 - kNumberTextBits)];
    if (entry.length == 0 || entry.bits != bits) {
        // The library's own formatter, so that the digits are the ones dump() writes.
        const char* end = nlohmann::detail::to_chars(entry.text, entry.text + sizeof entry.text, value);
        entry.bits = bits;
        entry.length = static_cast<std::uint8_t>(end - entry.text);
    }
    return entry;
}

// The number's text at `to`, which has room for 31 characters; returns its end.
char* writeNumber(char* to, double value) {
    const auto put = [&to](const char* text, std::size_t length) {
        std::memcpy(to, text, length);
        return to + length;
    };
    if (!std::isfinite(value)) return put("null", 4);
    if (value == 0.0) return std::signbit(value) ? put("-0.0", 4) : put("0.0", 3);
    // The whole text field is copied, a fixed length the compiler copies in two moves; `to`
    // has room for it.
    const NumberText& number = numberText(value);
    std::memcpy(to, number.text, sizeof number.text);
    return to + number.length;
}

}  // namespace

void appendJson(std::string& out, double value) {
    char text[32];
    out.append(text, static_cast<std::size_t>(writeNumber(text, value) - text));
}

void appendNumbers(std::string& out, const double* values, std::size_t count) {
    // A pose or a joint list in one piece; longer lists a few numbers at a time.
    char text[8 * 32 + 2];
    char* at = text;
    *at++ = '[';
    for (std::size_t i = 0; i < count; ++i) {
        if (at - text > static_cast<std::ptrdiff_t>(sizeof text - 33)) {
            out.append(text, static_cast<std::size_t>(at - text));
            at = text;
        }
        if (i) *at++ = ',';
        at = writeNumber(at, values[i]);
    }
    *at++ = ']';
    out.append(text, static_cast<std::size_t>(at - text));
}

void appendJson(std::string& out, std::int64_t value) {
    char buffer[24];
    out.append(buffer, static_cast<std::size_t>(writeScalar(buffer, value) - buffer));
}

void appendJson(std::string& out, std::uint64_t value) {
    char buffer[24];
    out.append(buffer, static_cast<std::size_t>(writeScalar(buffer, value) - buffer));
}

char* writeScalar(char* to, double value) { return writeNumber(to, value); }
char* writeScalar(char* to, std::int64_t value) { return std::to_chars(to, to + 24, value).ptr; }
char* writeScalar(char* to, std::uint64_t value) { return std::to_chars(to, to + 24, value).ptr; }
char* writeScalar(char* to, bool value) {
    if (value) return static_cast<char*>(std::memcpy(to, "true", 4)) + 4;
    return static_cast<char*>(std::memcpy(to, "false", 5)) + 5;
}

void reserveForList(std::string& out, std::size_t first_length, std::size_t count) {
    constexpr std::size_t kShortList = 16;
    constexpr std::size_t kMaxGuess = std::size_t{64} << 20;  // the first value may be an unusually large one
    if (count < kShortList) return;
    out.reserve(out.size() + std::min(first_length * count * 5 / 4, kMaxGuess) + 64);
}

void appendListInParts(std::string& out, std::size_t count,
                       const std::function<void(std::string&, std::size_t)>& write) {
    constexpr std::size_t kSample = 16;  // values written first, to judge the length of the rest
    constexpr std::size_t kMinPartBytes = 64 << 10;
    const std::size_t start = out.size();
    const auto rest = [&](std::string& text, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            text += ',';
            write(text, i);
        }
    };
    out += '[';
    const std::size_t sampled = std::min(count, kSample);
    if (sampled > 0) {
        write(out, 0);
        // A list worth parts by its first value wakes the threads for them while the sample is
        // written: a sleeping thread takes long to wake next to a part.
        if (count > kSample && weld_parallel::partsWorth((out.size() - start) * count, kMinPartBytes) > 1)
            weld_parallel::expectParts(std::chrono::milliseconds(2));
        rest(out, 1, sampled);
    }
    if (count > sampled) {
        const std::size_t guess = std::min((out.size() - start) / sampled * count, std::size_t{64} << 20);
        out.reserve(start + guess * 5 / 4);
        const std::size_t parts = std::min(count / kSample, weld_parallel::partsWorth(guess, kMinPartBytes));
        if (parts < 2) {
            rest(out, sampled, count);
        } else {
            // Part p writes values [begin(p), begin(p + 1)), each after its comma; part 0 straight into `out`.
            const auto begin = [&](std::size_t p) { return sampled + (count - sampled) * p / parts; };
            std::vector<std::string> texts(parts);
            const bool written = weld_parallel::runParts(parts, [&](std::size_t p) {
                if (p == 0) {
                    rest(out, begin(0), begin(1));
                    return true;
                }
                // On this part's own stack until it ends: the parts would slow one another down
                // writing to one cache line.
                std::string text;
                text.reserve(guess / parts * 5 / 4);
                rest(text, begin(p), begin(p + 1));
                texts[p] = std::move(text);
                return true;
            });
            if (written) {
                for (std::size_t p = 1; p < parts; ++p) out += texts[p];
            } else {
                out.resize(start + 1);
                write(out, 0);
                rest(out, 1, count);
            }
        }
    }
    out += ']';
}

void appendKey(std::string& out, char separator, std::string_view key) {
    if (key.size() > kMostPlainKey) {
        out += separator;
        appendJson(out, key);
        out += ':';
        return;
    }
    char text[kMostPlainKey + 4];
    out.append(text, static_cast<std::size_t>(writeKey(text, separator, key) - text));
}

std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

void appendJson(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::size_t start = out.size();
    out += '"';
    std::size_t plain_from = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t n = utf8SequenceLength(text, i);
            if (n == 0) {
                // Not UTF-8: the library's writer raises its own error for it.
                out.resize(start);
                out += nlohmann::json(std::string(text)).dump();
                return;
            }
            i += n;
            continue;
        }
        out.append(text.data() + plain_from, i - plain_from);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
        plain_from = ++i;
    }
    out.append(text.data() + plain_from, text.size() - plain_from);
    out += '"';
}

void appendIndented(std::string& out, std::string_view compact, int indent) {
    if (indent < 0) {
        out += compact;
        return;
    }
    out.reserve(out.size() + compact.size() * 2);
    const auto step = static_cast<std::size_t>(indent);
    std::size_t depth = 0;
    const auto newLine = [&] {
        out += '\n';
        out.append(depth * step, ' ');
    };
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        switch (c) {
            case '"': {  // a string, escapes included, as it stands
                std::size_t end = i + 1;
                while (end < compact.size() && compact[end] != '"') end += compact[end] == '\\' ? 2 : 1;
                end = std::min(end, compact.size() - 1);
                out.append(compact.data() + i, end - i + 1);
                i = end;
                break;
            }
            case '{':
            case '[':
                out += c;
                if (i + 1 < compact.size() && (compact[i + 1] == '}' || compact[i + 1] == ']')) {
                    out += compact[++i];  // empty: "{}" and "[]" stay on one line
                } else {
                    ++depth;
                    newLine();
                }
                break;
            case '}':
            case ']':
                depth -= depth > 0 ? 1 : 0;
                newLine();
                out += c;
                break;
            case ',':
                out += ',';
                newLine();
                break;
            case ':':
                out += ": ";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace weld_json
