/*
 * Writes JSON text piece by piece into the caller's string. Values go through the library's own
 * serializer, while this code adds the commas, newlines and indentation itself. It keeps a stack
 * of open containers, each noting whether it has an item yet. key() sets a flag so that the next
 * value or container skips its comma and newline. Each end call must match an open begin call.
 */
#include "common/metatype/json_stream_writer.h"

namespace weld_json {

// values_ writes straight into `out`, and with strict error handling an invalid UTF-8 string
// throws instead of being replaced.
JsonStreamWriter::JsonStreamWriter(std::string& out, int indent)
    : out_(out),
      indent_(indent),
      values_(nlohmann::detail::output_adapter<char, std::string>(out), ' ',
              nlohmann::detail::error_handler_t::strict) {}

void JsonStreamWriter::newLine(std::size_t depth) {
    // A negative indent gives compact output with no newlines.
    if (indent_ < 0) return;
    out_ += '\n';
    out_.append(depth * static_cast<std::size_t>(indent_), ' ');
}

void JsonStreamWriter::beforeItem() {
    // A value that follows its key stays on the key's line and takes no comma.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (levels_.empty()) return;
    if (!levels_.back().empty) out_ += ',';
    levels_.back().empty = false;
    newLine(levels_.size());
}

void JsonStreamWriter::beginObject() {
    beforeItem();
    out_ += '{';
    levels_.push_back({});
}

void JsonStreamWriter::beginArray() {
    beforeItem();
    out_ += '[';
    levels_.push_back({});
}

void JsonStreamWriter::endObject() {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    // An empty container closes right after its opening bracket, as "{}" or "[]".
    if (!empty) newLine(levels_.size());
    out_ += '}';
}

void JsonStreamWriter::endArray() {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (!empty) newLine(levels_.size());
    out_ += ']';
}

void JsonStreamWriter::key(const std::string& name) {
    beforeItem();
    values_.dump(nlohmann::json(name), false, false, 0);
    out_ += indent_ < 0 ? ":" : ": ";
    after_key_ = true;
}

void JsonStreamWriter::value(const nlohmann::json& v) {
    beforeItem();
    const bool pretty = indent_ >= 0;
    const auto step = pretty ? static_cast<unsigned int>(indent_) : 0u;
    // The indent already in use is passed on, so the inner lines of a nested value line up with
    // its depth: with indent 2 at three open levels, they start at 6 spaces.
    values_.dump(v, pretty, false, step, step * static_cast<unsigned int>(levels_.size()));
}

}  // namespace weld_json
