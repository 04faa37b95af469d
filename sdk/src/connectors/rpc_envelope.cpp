#include "connectors/rpc_envelope.h"

#include <vector>

namespace telm {
namespace orvo_sdk {
namespace {

using nlohmann::json;
using DomBuilder = nlohmann::detail::json_sax_dom_parser<json>;

// SAX events of one document. Events of a wanted root member go to a document
// builder for that member; everything else is only checked by the parser.
class RootMemberScanner {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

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
    if (depth_ == 1) builder_.reset();
    return ok;
  }
  template <typename Event>
  bool open(Event event) {
    ++depth_;
    return !builder_ || event(*builder_);
  }
  template <typename Event>
  bool close(Event event) {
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

}  // namespace

RootShape readRootMembers(const char* data, std::size_t size, std::initializer_list<RootMember> wanted) {
  RootShape shape;
  RootMemberScanner scanner(wanted, shape);
  shape.json = json::sax_parse(data, data + size, &scanner);
  if (!shape.json) shape.object = false;
  return shape;
}

Envelope scanEnvelope(const char* data, std::size_t size) {
  Envelope out;
  std::optional<json> method;
  const RootShape shape = readRootMembers(data, size, {{"id", &out.id}, {"method", &method}});
  if (!shape.json) return Envelope{};
  out.json = true;
  out.object = shape.object;
  if (method && method->is_string()) out.method = method->get<std::string>();
  return out;
}

}  // namespace orvo_sdk
}  // namespace telm
