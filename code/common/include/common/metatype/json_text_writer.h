#pragma once
// JSON text written straight from values, byte for byte what the JSON
// library's compact dump() writes for the same value: a reply of megabytes is
// written without first becoming a value tree. The library writes an object's
// members in ascending byte order of their keys; writers built on these
// functions list the members in that order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace weld_json {

// NaN and the infinities as null, every other value in the library's shortest
// round-trip form ("0.0", "-0.0", "1e-05", "180.0").
void appendJson(std::string& out, double value);
inline void appendJson(std::string& out, float value) { appendJson(out, static_cast<double>(value)); }
void appendJson(std::string& out, std::int64_t value);
void appendJson(std::string& out, std::uint64_t value);
inline void appendJson(std::string& out, int value) { appendJson(out, static_cast<std::int64_t>(value)); }
inline void appendJson(std::string& out, unsigned value) { appendJson(out, static_cast<std::uint64_t>(value)); }
inline void appendJson(std::string& out, std::uint8_t value) { appendJson(out, unsigned{value}); }
inline void appendJson(std::string& out, bool value) { out += value ? "true" : "false"; }
// Quoted and escaped; throws the library's type_error 316 for text that is not
// UTF-8, as dump() does.
void appendJson(std::string& out, std::string_view text);
inline void appendJson(std::string& out, const std::string& text) { appendJson(out, std::string_view(text)); }
void appendJson(std::string& out, const char* text) = delete;  // would otherwise pass as a boolean

// [number,...] of count numbers.
void appendNumbers(std::string& out, const double* values, std::size_t count);

template <class Values>
void appendArray(std::string& out, const Values& values);
template <class E, class A>
void appendJson(std::string& out, const std::vector<E, A>& values) {
    if constexpr (std::is_same_v<E, double>)
        appendNumbers(out, values.data(), values.size());
    else
        appendArray(out, values);
}
template <class E, std::size_t N>
void appendJson(std::string& out, const std::array<E, N>& values) {
    if constexpr (std::is_same_v<E, double>)
        appendNumbers(out, values.data(), N);
    else
        appendArray(out, values);
}
template <class Map>
void appendMap(std::string& out, const Map& map);
template <class V, class C, class A>
void appendJson(std::string& out, const std::map<std::string, V, C, A>& map) {
    appendMap(out, map);
}

// One member of an object being written. The value is anything appendJson
// writes (records included), or a function that writes it.
template <class T>
struct Member {
    std::string_view key;
    const T& value;
};
template <std::size_t N, class T>
Member<T> member(const char (&key)[N], const T& value) {
    return {std::string_view(key, N - 1), value};
}

// ,"key": (or {"key": for the first member) in one piece.
void appendKey(std::string& out, char separator, std::string_view key);
// The same at `to`, for a key of at most kMostPlainKey characters, written as it stands (the
// writers' keys are plain ASCII); returns its end.
inline constexpr std::size_t kMostPlainKey = 60;
inline char* writeKey(char* to, char separator, std::string_view key) {
    *to++ = separator;
    *to++ = '"';
    std::memcpy(to, key.data(), key.size());
    to += key.size();
    *to++ = '"';
    *to++ = ':';
    return to;
}

template <class T>
void appendValue(std::string& out, const T& value) {
    if constexpr (std::is_invocable_v<const T&, std::string&>)
        value(out);
    else
        appendJson(out, value);
}

// The text of a number or a boolean, as appendJson writes it, at `to`, which has room for 31
// characters; returns its end.
char* writeScalar(char* to, double value);
char* writeScalar(char* to, std::int64_t value);
char* writeScalar(char* to, std::uint64_t value);
char* writeScalar(char* to, bool value);

// The scalar types appendJson writes, and the type each is written as.
template <class T>
constexpr bool kScalar = std::is_same_v<T, double> || std::is_same_v<T, float> || std::is_same_v<T, std::int64_t> ||
                         std::is_same_v<T, int> || std::is_same_v<T, std::uint64_t> || std::is_same_v<T, unsigned> ||
                         std::is_same_v<T, std::uint8_t> || std::is_same_v<T, bool>;
template <class T>
using ScalarAs = std::conditional_t<
    std::is_same_v<T, bool>, bool,
    std::conditional_t<std::is_floating_point_v<T>, double,
                       std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>>>;

// An object's text gathered on the stack and appended in pieces: a record of numbers costs an
// append or two rather than two a member. Whatever is not a scalar goes straight to `out`,
// after what is gathered.
class ObjectText {
public:
    explicit ObjectText(std::string& out) : out_(out) {}
    template <class T>
    void add(char separator, std::string_view key, const T& value) {
        if constexpr (kScalar<T>) {
            if (key.size() <= kMostPlainKey) {
                if (at_ + key.size() + 4 + kMostScalar > std::end(text_)) flush();
                at_ = writeScalar(writeKey(at_, separator, key), static_cast<ScalarAs<T>>(value));
                return;
            }
        }
        flush();
        appendKey(out_, separator, key);
        appendValue(out_, value);
    }
    void close(bool empty) {
        if (at_ + 2 > std::end(text_)) flush();
        if (empty) *at_++ = '{';
        *at_++ = '}';
        flush();
    }

private:
    static constexpr std::size_t kMostScalar = 32;
    void flush() {
        out_.append(text_, static_cast<std::size_t>(at_ - text_));
        at_ = text_;
    }
    std::string& out_;
    char text_[512];
    char* at_ = text_;
};

// {"key":value,...}; the members must come in ascending order of their keys.
template <class... T>
void appendObject(std::string& out, const Member<T>&... members) {
    ObjectText text(out);
    char separator = '{';
    ((text.add(separator, members.key, members.value), separator = ','), ...);
    text.close(sizeof...(T) == 0);
}

// Room in `out` for a list of `count` values much alike in length, the first
// of which took `first_length` bytes: growing a text of megabytes step by step
// would copy it over and over. Short lists are left to grow.
void reserveForList(std::string& out, std::size_t first_length, std::size_t count);

// [value,...] from any container.
template <class Values>
void appendArray(std::string& out, const Values& values) {
    const std::size_t start = out.size();
    out += '[';
    bool first = true;
    for (const auto& v : values) {
        if (!first) out += ',';
        appendValue(out, v);
        if (first) reserveForList(out, out.size() - start, values.size());
        first = false;
    }
    out += ']';
}

// [value,...] as appendArray writes it; a list of megabytes is written in
// parts side by side (parallel_parts.h) and joined into the same text. When a
// value cannot be written, the list is written again in one piece, so that the
// very error appendArray throws is thrown.
void appendListInParts(std::string& out, std::size_t count,
                       const std::function<void(std::string& out, std::size_t index)>& write);
template <class E, class A>
void appendArrayInParts(std::string& out, const std::vector<E, A>& values) {
    appendListInParts(out, values.size(), [&values](std::string& o, std::size_t i) { appendValue(o, values[i]); });
}

// An object from a map ordered by its text keys (the library's own order).
template <class Map>
void appendMap(std::string& out, const Map& map) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) out += ',';
        first = false;
        appendJson(out, key);
        out += ':';
        appendValue(out, value);
    }
    out += '}';
}

// Appends what dump(indent) writes of the value whose compact text (as dump() writes it)
// `compact` is: a large value is written once, compact, and laid out in one pass rather than
// built as a value tree. A negative indent appends the text as it is.
void appendIndented(std::string& out, std::string_view compact, int indent);

// Length of the well-formed UTF-8 sequence at text[i] (1 to 4), or 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

}  // namespace weld_json
