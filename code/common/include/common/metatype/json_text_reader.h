#pragma once
// A fast reader of plain JSON text: what JSON writers such as the plug-in's
// produce, with no escapes in strings. A value comes out exactly as the JSON
// library's parse() builds it; a record reader may instead walk an object or
// an array member by member and build its record as it goes. Every value and
// nesting level counts against the reader's bounds, as the service's parse
// budget counts them.
//
// Whatever it does not read itself (a string escape, a byte-order mark, a
// syntax error, a number the library would refuse) throws NotPlainJson: the
// caller then parses the text with the JSON library, which gives the exact
// value or error. A bound exceeded throws OverBounds, a NotPlainJson; nesting
// beyond the depth bound throws NestedTooDeep, an OverBounds that says so.
//
// value() recurses once per level: the depth bound is never more than
// kMaxJsonNesting, whatever a caller asks for, so that no text can run it
// past the stack.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace weld_json {

class NotPlainJson : public std::exception {
public:
    const char* what() const noexcept override { return "not plain JSON"; }
};

// A bound exceeded. The text up to there was plain, so any reader that counts
// as this one does is over the same bound at the same place: a caller may
// refuse the text at once instead of reading it again.
class OverBounds : public NotPlainJson {
public:
    explicit OverBounds(bool too_deep) : too_deep_(too_deep) {}
    const char* what() const noexcept override { return "JSON text over the reader's bounds"; }
    // Nesting deeper than the bound, else more values than the bound.
    bool tooDeep() const { return too_deep_; }

private:
    bool too_deep_;
};

// Text nested deeper than the reader's depth bound.
class NestedTooDeep : public OverBounds {
public:
    explicit NestedTooDeep(int max_depth)
        : OverBounds(true), what_("values nested deeper than " + std::to_string(max_depth) + " levels") {}
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};

// The deepest nesting of objects and arrays that any reader takes.
inline constexpr int kMaxJsonNesting = 256;

class JsonTextReader {
public:
    struct Bounds {
        std::size_t max_values;  // objects, arrays, keys and scalars, all counted
        int max_depth;           // open objects and arrays; at most kMaxJsonNesting counts
    };
    JsonTextReader(std::string_view text, Bounds bounds);

    // The first character of the next value ('{', '[', '"', 't', 'f', 'n', or
    // a digit or '-' for a number), white space skipped.
    char peek() {
        skipSpace();
        if (at_ == end_) notPlain();
        return *at_;
    }
    // The next value as a tree.
    nlohmann::json value();
    // The next value walked as value() reads it, counted alike, but nothing
    // built: a string is only looked at, a number or literal allocates nothing.
    void skip();
    // The next value, which must be a string (peek() == '"').
    std::string_view text();
    // The next value, which must be a number (peek() is a digit or '-'), as
    // the double that value().get<double>() gives.
    double real();

    // An object member by member: beginObject(), then nextKey() until it
    // returns false (the closing brace read), reading each member's value in between.
    void beginObject() { open('{'); }
    bool nextKey(std::string_view& key);
    // The next member's key when it is `key`, written as the library writes it ("key": right
    // after the comma): taken without scanning the text, counted as nextKey() counts it. False,
    // nothing read, otherwise (another key, white space, the object's end): nextKey() then reads on.
    bool takeKey(std::string_view key) {
        const std::size_t comma = first_ ? 0 : 1;
        const std::size_t length = comma + key.size() + 3;
        if (key.empty() || static_cast<std::size_t>(end_ - at_) < length || (comma && *at_ != ',') ||
            at_[comma] != '"' || std::memcmp(at_ + comma + 1, key.data(), key.size()) != 0 ||
            at_[comma + 1 + key.size()] != '"' || at_[comma + 2 + key.size()] != ':')
            return false;
        count();
        first_ = false;
        at_ += length;
        return true;
    }
    // An array element by element, likewise.
    void beginArray() { open('['); }
    bool nextElement() { return more(']'); }

    // The next value when its text is exactly `text`, a flat array of `scalars` scalars (as
    // "[0.0,0.0]"): read as a whole, with the counts reading it value by value gives; false,
    // nothing read, when the text differs.
    bool skipIfExactly(std::string_view text, std::size_t scalars) {
        skipSpace();
        if (static_cast<std::size_t>(end_ - at_) < text.size() || std::memcmp(at_, text.data(), text.size()) != 0 ||
            depth_ >= bounds_.max_depth || values_ + 1 + scalars > bounds_.max_values)
            return false;
        at_ += text.size();
        values_ += 1 + scalars;
        first_ = false;
        return true;
    }

    // Only white space may follow the value read.
    void finish();
    // Bytes read so far, and bytes left.
    std::size_t offset() const { return static_cast<std::size_t>(at_ - begin_); }
    std::size_t left() const { return static_cast<std::size_t>(end_ - at_); }
    // Room for a list whose values are much alike in length, once the first
    // (read from offset `start` on) is read: as many as the rest of the text
    // holds at its length, and a quarter more.
    std::size_t listRoom(std::size_t start) const { return 1 + left() / (offset() - start + 1) * 5 / 4; }

    // A place in the text to read again from (counts included), for a reader
    // that tries a quick way first.
    struct Mark {
        const char* at;
        std::size_t values;
        int depth;
        bool first;
    };
    Mark mark() const { return {at_, values_, depth_, first_}; }
    void rewind(const Mark& m) {
        at_ = m.at;
        values_ = m.values;
        depth_ = m.depth;
        first_ = m.first;
    }

private:
    // Inline, as they run for every value, member and element.
    void open(char bracket) {
        if (peek() != bracket) notPlain();
        if (depth_ >= bounds_.max_depth) tooDeep();
        count();
        ++depth_;
        ++at_;
        first_ = true;
    }
    // True when another member or element follows; false after the closing bracket.
    bool more(char close) {
        const char c = peek();
        const bool first = first_;
        first_ = false;
        if (c == close) {
            ++at_;
            --depth_;
            return false;
        }
        if (first) return true;
        if (c != ',') notPlain();
        ++at_;
        return true;
    }
    void count() {
        if (++values_ > bounds_.max_values) throw OverBounds(false);
    }
    std::string_view string();
    void skipPlainAscii();
    template <class Make>
    auto number(Make make);
    void literal(std::string_view word);
    // Inline, as it runs before every value: compact text has no white space.
    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }
    [[noreturn]] static void notPlain();
    [[noreturn]] void tooDeep() const;

    const char* begin_;
    const char* at_;
    const char* end_;
    Bounds bounds_;
    std::size_t values_ = 0;
    int depth_ = 0;
    bool first_ = false;  // right after an opening bracket
};

}  // namespace weld_json
