/*
 * Makes a one-line log excerpt from outside text: printableExcerpt walks the first max_bytes,
 * copies whole UTF-8 sequences, names common control characters and turns other control or invalid
 * bytes into \xNN through appendHex.
 */
#include "logger/log_text.h"

#include "common/metatype/json_text_writer.h"

namespace {

void appendHex(std::string& out, unsigned char c) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[c >> 4];
    out += digits[c & 0xF];
}

}  // namespace

std::string printableExcerpt(std::string_view text, std::size_t max_bytes) {
    const std::string_view shown = text.substr(0, max_bytes);
    std::string out;
    out.reserve(shown.size() + 16);
    for (std::size_t i = 0; i < shown.size();) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        if (c >= 0x80) {
            // A length of 0 means no valid sequence starts here: only this byte is escaped, and
            // the next one is examined on its own.
            const std::size_t n = weld_json::utf8SequenceLength(shown, i);
            if (n == 0) {
                appendHex(out, c);
                ++i;
            } else {
                out.append(shown.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7F) appendHex(out, c);
                else out += static_cast<char>(c);
        }
        ++i;
    }
    // For example, 3000 bytes with the default limit of 2048 show 2048 escaped bytes, then
    // "...(3000 bytes)".
    if (text.size() > max_bytes) out += "...(" + std::to_string(text.size()) + " bytes)";
    return out;
}
