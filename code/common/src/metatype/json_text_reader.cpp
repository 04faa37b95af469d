#include "common/metatype/json_text_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/metatype/json_text_writer.h"

namespace weld_json {

using nlohmann::json;

JsonTextReader::JsonTextReader(std::string_view text, Bounds bounds)
    : begin_(text.data()),
      at_(text.data()),
      end_(text.data() + text.size()),
      bounds_{bounds.max_values, std::min(bounds.max_depth, kMaxJsonNesting)} {
    // A byte-order mark the library skips; left to it.
    if (!text.empty() && static_cast<unsigned char>(text[0]) == 0xEF) notPlain();
}

void JsonTextReader::notPlain() { throw NotPlainJson(); }

void JsonTextReader::tooDeep() const { throw NestedTooDeep(bounds_.max_depth); }

namespace {

// A decimal of at most 15 significant digits scaled by at most 10^22 either
// way, which is most of a seam's numbers ("0.35", "-0.15", "180.0"): both
// parts are exact doubles, so one multiplication or division gives the
// correctly rounded value, the very one a full conversion gives. The text is
// a well-formed JSON number; false when it is not such a decimal.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool shortDecimal(const char* at, const char* end, double& value) {
    const bool negative = *at == '-';
    if (negative) ++at;
    std::uint64_t mantissa = 0;
    int significant = 0, scale = 0;
    bool fraction = false;
    for (; at != end && *at != 'e' && *at != 'E'; ++at) {
        if (*at == '.') {
            fraction = true;
            continue;
        }
        if (mantissa != 0 || *at != '0') ++significant;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*at - '0');
        if (fraction) --scale;
        if (significant > 15) return false;
    }
    if (at != end) {
        ++at;
        const bool down = *at == '-';
        if (*at == '+' || *at == '-') ++at;
        int exponent = 0;
        for (; at != end; ++at) {
            exponent = exponent * 10 + (*at - '0');
            if (exponent > 400) return false;
        }
        scale += down ? -exponent : exponent;
    }
    if (scale < -22 || scale > 22) return false;
    const double m = static_cast<double>(mantissa);
    value = scale < 0 ? m / kPowers[-scale] : m * kPowers[scale];
    if (negative) value = -value;
    return true;
}

// Bytes that stand for themselves in a JSON string: printable ASCII but the
// quote and the backslash.
constexpr auto kPlainAscii = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

// Whether `c` continues a number's text.
bool numberGoesOn(char c) { return (c >= '0' && c <= '9') || c == 'e' || c == 'E' || c == '.'; }

}  // namespace

// Skips plain ASCII sixteen bytes at a time where the processor allows: a quote, a backslash,
// a control character or a byte beyond ASCII stops it.
inline void JsonTextReader::skipPlainAscii() {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (end_ - at_ >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at_));
        // Signed, bytes beyond ASCII are below the space too.
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                          _mm_cmplt_epi8(bytes, space));
        const int mask = _mm_movemask_epi8(stop);
        if (mask != 0) {
            at_ += __builtin_ctz(static_cast<unsigned>(mask));
            return;
        }
        at_ += 16;
    }
#endif
}

void JsonTextReader::finish() {
    skipSpace();
    if (at_ != end_) notPlain();
}

bool JsonTextReader::nextKey(std::string_view& key) {
    if (!more('}')) return false;
    if (peek() != '"') notPlain();
    count();
    key = string();
    if (peek() != ':') notPlain();
    ++at_;
    return true;
}


std::string_view JsonTextReader::string() {
    const char* start = ++at_;
    for (;;) {
        skipPlainAscii();
        // Plain ASCII needs one test a byte.
        while (at_ != end_ && kPlainAscii[static_cast<unsigned char>(*at_)]) ++at_;
        if (at_ == end_) notPlain();
        const unsigned char c = static_cast<unsigned char>(*at_);
        if (c == '"') break;
        if (c < 0x80) notPlain();  // a control character or an escape
        const std::size_t n = utf8SequenceLength(std::string_view(at_, static_cast<std::size_t>(end_ - at_)), 0);
        if (n == 0) notPlain();
        at_ += n;
    }
    const std::string_view text(start, static_cast<std::size_t>(at_ - start));
    ++at_;
    return text;
}

// A number as `make` turns its 64-bit integer or double into the result.
template <class Make>
auto JsonTextReader::number(Make make) {
    // The digits are summed up as they are read: most numbers are short
    // enough to need nothing more (see shortDecimal).
    std::uint64_t mantissa = 0;
    int significant = 0, fraction_digits = 0;
    const auto digit = [this] { return at_ != end_ && *at_ >= '0' && *at_ <= '9'; };
    const auto digits = [&] {
        if (!digit()) notPlain();
        for (; digit(); ++at_) {
            const auto d = static_cast<std::uint64_t>(*at_ - '0');
            if (mantissa != 0 || d != 0) ++significant;
            if (significant <= 19) mantissa = mantissa * 10 + d;
        }
    };
    // Most of a seam's numbers are a plain zero.
    if (end_ - at_ > 3 && at_[0] == '0' && at_[1] == '.' && at_[2] == '0' && !numberGoesOn(at_[3])) {
        at_ += 3;
        return make(0.0);
    }
    const char* start = at_;
    const bool negative = *at_ == '-';
    if (negative) ++at_;
    if (at_ != end_ && *at_ == '0')
        ++at_;
    else
        digits();
    bool integer = true;
    if (at_ != end_ && *at_ == '.') {
        ++at_;
        const char* fraction = at_;
        digits();
        fraction_digits = static_cast<int>(at_ - fraction);
        integer = false;
    }
    const bool exponent = at_ != end_ && (*at_ == 'e' || *at_ == 'E');
    if (exponent) {
        ++at_;
        if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
        digits();
        integer = false;
    } else if (integer && significant <= 18) {
        return negative ? make(-static_cast<std::int64_t>(mantissa)) : make(mantissa);
    } else if (significant <= 15 && fraction_digits <= 22) {
        const double value = static_cast<double>(mantissa) / kPowers[fraction_digits];
        return make(negative ? -value : value);
    }
    // Integers as the library keeps them: unsigned unless negative, and a
    // float when they do not fit 64 bits.
    if (integer && negative) {
        std::int64_t v;
        const auto r = std::from_chars(start, at_, v);
        if (r.ec == std::errc() && r.ptr == at_) return make(v);
    } else if (integer) {
        std::uint64_t v;
        const auto r = std::from_chars(start, at_, v);
        if (r.ec == std::errc() && r.ptr == at_) return make(v);
    }
    double d;
    if (exponent && shortDecimal(start, at_, d)) return make(d);  // without one, it was tried above
    const auto r = std::from_chars(start, at_, d);
    if (r.ec != std::errc() || r.ptr != at_ || !std::isfinite(d)) notPlain();
    return make(d);
}

double JsonTextReader::real() {
    count();
    return number([](auto v) { return static_cast<double>(v); });
}

void JsonTextReader::literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
        notPlain();
    at_ += word.size();
}

std::string_view JsonTextReader::text() {
    if (peek() != '"') notPlain();
    count();
    return string();
}

void JsonTextReader::skip() {
    switch (peek()) {
        case '{':
            beginObject();
            for (std::string_view key; nextKey(key);) skip();
            return;
        case '[':
            beginArray();
            while (nextElement()) skip();
            return;
        case '"':
            text();
            return;
        default:
            value();
    }
}

json JsonTextReader::value() {
    switch (peek()) {
        case '{': {
            json object(json::value_t::object);
            auto& members = object.get_ref<json::object_t&>();
            beginObject();
            for (std::string_view key; nextKey(key);) members[std::string(key)] = value();
            return object;
        }
        case '[': {
            json array(json::value_t::array);
            auto& elements = array.get_ref<json::array_t&>();
            beginArray();
            while (nextElement()) elements.push_back(value());
            return array;
        }
        case '"':
            return json(std::string(text()));
        case 't':
            count();
            literal("true");
            return json(true);
        case 'f':
            count();
            literal("false");
            return json(false);
        case 'n':
            count();
            literal("null");
            return json(nullptr);
        default:
            count();
            return number([](auto v) { return json(v); });
    }
}

}  // namespace weld_json
