#include "connectors/rpc_envelope.h"

namespace telm {
namespace orvo_sdk {
namespace {

using nlohmann::json;

// SAX events of one document; only members of the root object are kept.
class EnvelopeScanner : public nlohmann::json_sax<json> {
 public:
  explicit EnvelopeScanner(Envelope& out) : out_(out) {}

  bool structuredId() const { return structured_id_; }

  bool null() override { return value(nullptr); }
  bool boolean(bool v) override { return value(v); }
  bool number_integer(number_integer_t v) override { return value(v); }
  bool number_unsigned(number_unsigned_t v) override { return value(v); }
  bool number_float(number_float_t v, const string_t&) override { return value(v); }
  bool string(string_t& v) override {
    if (pending_ == Member::Method) out_.method = v;
    return value(std::move(v));
  }
  bool binary(binary_t&) override { return value(nullptr); }

  bool start_object(std::size_t) override {
    if (depth_ == 0) out_.object = true;
    return open();
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }

  bool key(string_t& k) override {
    if (depth_ == 1 && out_.object) {
      pending_ = k == "id" ? Member::Id : k == "method" ? Member::Method : Member::None;
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  enum class Member { None, Id, Method };

  bool value(json v) {
    if (pending_ == Member::Id) out_.id = std::move(v);
    pending_ = Member::None;
    return true;
  }
  bool open() {
    if (pending_ == Member::Id) structured_id_ = true;  // read in full afterwards
    pending_ = Member::None;
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  Envelope& out_;
  int depth_ = 0;
  bool structured_id_ = false;
  Member pending_ = Member::None;
};

}  // namespace

Envelope scanEnvelope(const char* data, std::size_t size) {
  Envelope out;
  EnvelopeScanner scanner(out);
  if (!json::sax_parse(data, data + size, &scanner)) return Envelope{};
  out.json = true;
  if (scanner.structuredId()) out.id = json::parse(data, data + size).at("id");
  return out;
}

}  // namespace orvo_sdk
}  // namespace telm
