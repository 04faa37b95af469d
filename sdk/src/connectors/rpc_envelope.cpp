/*
 * Reads JSON replies in two ways: nlohmann's sax_parse checks the whole text while
 * RootMemberScanner builds values only for chosen root members, and PlainReply reads the usual
 * flat call reply in one pass. The scanner counts nesting depth and, on a wanted key at depth 1 of
 * the root object, points a DOM builder at that member's slot until its value ends. PlainReply
 * refuses anything outside its narrow grammar, so callers can fall back to the general check.
 */
#include "connectors/rpc_envelope.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace telm {
namespace orvo_sdk {
namespace {

using nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<json>;

// Deepest nesting of objects and arrays a peer's text may have: values are copied, compared and
// written out by recursion, one level per stack frame.
constexpr int kMaxNesting = 256;

// SAX events of one document. Events of a wanted root member go to a document
// builder for that member; everything else is only checked by the parser.
class RootMemberScanner {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  // wanted_ refers to the caller's initializer list, so the scanner must not outlive the call that
  // made it.
  RootMemberScanner(std::initializer_list<RootMember> wanted, RootShape& shape) : wanted_(wanted), shape_(shape) {}

  bool null() { return value([](DomBuilder& b) { return b.null(); }); }
  bool boolean(bool v) { return value([v](DomBuilder& b) { return b.boolean(v); }); }
  bool number_integer(number_integer_t v) { return value([v](DomBuilder& b) { return b.number_integer(v); }); }
  bool number_unsigned(number_unsigned_t v) { return value([v](DomBuilder& b) { return b.number_unsigned(v); }); }
  bool number_float(number_float_t v, const string_t& s) {
    return value([v, &s](DomBuilder& b) { return b.number_float(v, s); });
  }
  bool string(string_t& v) { return value([&v](DomBuilder& b) { return b.string(v); }); }
  bool binary(binary_t& v) { return value([&v](DomBuilder& b) { return b.binary(v); }); }

  bool start_object(std::size_t len) {
    if (depth_ == 0) shape_.object = true;
    return open([len](DomBuilder& b) { return b.start_object(len); });
  }
  bool end_object() { return close([](DomBuilder& b) { return b.end_object(); }); }
  bool start_array(std::size_t len) { return open([len](DomBuilder& b) { return b.start_array(len); }); }
  bool end_array() { return close([](DomBuilder& b) { return b.end_array(); }); }

  bool key(string_t& k) {
    // Keys below the root's members belong to a member's value and go to its builder when one is
    // active; keys of unwanted members are only checked.
    if (depth_ != 1 || !shape_.object) return !builder_ || builder_->key(k);
    for (const RootMember& member : wanted_) {
      if (member.key != k) continue;
      *member.value = json();
      builder_.emplace(**member.value);
      break;
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    shape_.error = e.what();
    return false;
  }

 private:
  // A value at depth 1 is a whole member: its builder ends with it.
  template <typename Event>
  bool value(Event event) {
    if (!builder_) return true;
    const bool ok = event(*builder_);
    // A scalar seen at depth 1 is the whole value of a member, so its builder is done; deeper
    // scalars are parts of that value.
    if (depth_ == 1) builder_.reset();
    return ok;
  }
  template <typename Event>
  bool open(Event event) {
    // Depth is counted before the builder sees the event: with kMaxNesting 256, the 257th nested
    // object or array is refused and the reason stored.
    if (++depth_ > kMaxNesting) {
      shape_.error = "values nested deeper than " + std::to_string(kMaxNesting) + " levels";
      return false;
    }
    return !builder_ || event(*builder_);
  }
  template <typename Event>
  bool close(Event event) {
    // After the decrement, depth 1 means the container just closed was a root member's value, e.g.
    // the outer array of {"id":[1,[2]]}, ending its builder.
    --depth_;
    if (!builder_) return true;
    const bool ok = event(*builder_);
    if (depth_ == 1) builder_.reset();
    return ok;
  }

  std::initializer_list<RootMember> wanted_;
  RootShape& shape_;
  int depth_ = 0;
  std::optional<DomBuilder> builder_;  // of the wanted member being read
};

// The reader of readPlainResult: each step consumes what it accepts and says
// whether it did; a refusal ends the reading.
class PlainReply {
 public:
  explicit PlainReply(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  std::optional<json> result() {
    std::optional<json> result;
    bool id = false, version = false;
    // The text must open with '{' at once and hold no white space anywhere: each member is a key,
    // a colon and a value, split by commas only.
    if (!take('{')) return std::nullopt;
    do {
      std::string_view key;
      if (!string(key) || !take(':')) return std::nullopt;
      // Only "result" (a scalar or a flat list), "id" and "jsonrpc" (scalars) are taken, each
      // once; any other key, such as "error", or a repeat makes ok false.
      const bool ok = key == "result" && !result ? (result = value(true)).has_value()
                      : key == "id" && !id       ? (id = value(false).has_value())
                      : key == "jsonrpc" && !version ? (version = value(false).has_value())
                                                     : false;
      if (!ok) return std::nullopt;
    } while (take(','));
    // The closing brace must be the last byte and "id" must have been seen, though its value is
    // not compared; a reply without "result" gives nothing.
    if (!take('}') || at_ != end_ || !id) return std::nullopt;
    return result;
  }

 private:
  bool take(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }
  bool digits() {
    const char* start = at_;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
    return at_ != start;
  }
  // Printable ASCII only: no escapes to decode, no UTF-8 to check.
  bool string(std::string_view& out) {
    if (!take('"')) return false;
    const char* start = at_;
    while (at_ != end_ && *at_ >= 0x20 && *at_ < 0x7F && *at_ != '"' && *at_ != '\\') ++at_;
    out = std::string_view(start, static_cast<std::size_t>(at_ - start));
    return take('"');
  }
  bool word(std::string_view w) {
    if (static_cast<std::size_t>(end_ - at_) < w.size() || std::string_view(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }
  // Integers as the library keeps them (unsigned unless negative, a double
  // beyond 64 bits); every double correctly rounded, as the library's strtod.
  std::optional<json> number() {
    const char* start = at_;
    take('-');
    // One leading '0' or a run of digits is taken; digits after a '0' stay unread, so the caller's
    // next expected ',' or '}' fails.
    if (!take('0') && !digits()) return std::nullopt;
    bool integer = true;
    if (take('.')) {
      if (!digits()) return std::nullopt;
      integer = false;
    }
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!digits()) return std::nullopt;
      integer = false;
    }
    // Negative integers go to int64 and others to uint64; on overflow, e.g. 18446744073709551616,
    // the text falls through and is read as a double.
    if (integer && *start == '-') {
      std::int64_t v;
      const auto r = std::from_chars(start, at_, v);
      if (r.ec == std::errc() && r.ptr == at_) return json(v);
    } else if (integer) {
      std::uint64_t v;
      const auto r = std::from_chars(start, at_, v);
      if (r.ec == std::errc() && r.ptr == at_) return json(v);
    }
    double d;
    const auto r = std::from_chars(start, at_, d);
    // A double out of range or not finite, e.g. 1e400, is refused and left to the general check.
    if (r.ec != std::errc() || r.ptr != at_ || !std::isfinite(d)) return std::nullopt;
    return json(d);
  }
  std::optional<json> scalar() {
    if (at_ == end_) return std::nullopt;
    switch (*at_) {
      case '"': {
        std::string_view text;
        if (!string(text)) return std::nullopt;
        return json(std::string(text));
      }
      case 't': return word("true") ? std::optional<json>(true) : std::nullopt;
      case 'f': return word("false") ? std::optional<json>(false) : std::nullopt;
      case 'n': return word("null") ? std::optional<json>(nullptr) : std::nullopt;
      default: return number();
    }
  }
  std::optional<json> value(bool list) {
    // Lists are taken only for "result"; for "id" and "jsonrpc" a '[' falls to scalar() and is
    // refused by number().
    if (!list || !take('[')) return scalar();
    json out(json::value_t::array);
    auto& elements = out.get_ref<json::array_t&>();
    elements.reserve(8);
    if (take(']')) return out;
    do {
      std::optional<json> element = scalar();
      if (!element) return std::nullopt;
      elements.push_back(std::move(*element));
    } while (take(','));
    if (!take(']')) return std::nullopt;
    return out;
  }

  const char* at_;
  const char* end_;
};

}  // namespace

std::optional<json> readPlainResult(std::string_view text) { return PlainReply(text).result(); }

RootShape readRootMembers(const char* data, std::size_t size, std::initializer_list<RootMember> wanted) {
  RootShape shape;
  RootMemberScanner scanner(wanted, shape);
  shape.json = json::sax_parse(data, data + size, &scanner);
  // sax_parse returns false on a parse error or a refused depth; object is cleared so that a root
  // '{' seen before the failure does not count.
  if (!shape.json) shape.object = false;
  return shape;
}

Envelope scanEnvelope(const char* data, std::size_t size) {
  Envelope out;
  std::optional<json> method;
  const RootShape shape = readRootMembers(data, size, {{"id", &out.id}, {"method", &method}});
  // Invalid JSON yields a default Envelope, dropping any id read before the error.
  if (!shape.json) return Envelope{};
  out.json = true;
  out.object = shape.object;
  if (method && method->is_string()) out.method = method->get<std::string>();
  return out;
}

}  // namespace orvo_sdk
}  // namespace telm
