#pragma once
// JSON text written piece by piece, byte for byte what the JSON library's dump() writes of the
// whole value, compact or indented: a large value (a seam of thousands of nodes, every stored
// seam) never has to exist as one value tree.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace weld_json {

class JsonStreamWriter {
public:
    // Appends to `out`: compact when `indent` is negative, else as dump(indent) indents.
    explicit JsonStreamWriter(std::string& out, int indent = -1);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The next member of the object being written; members must come in key order, as a JSON
    // object keeps them.
    void key(const std::string& name);
    // A whole value: the next element of an array, the value of a key, or the whole text.
    void value(const nlohmann::json& v);

private:
    struct Level {
        bool empty = true;
    };
    void beforeItem();  // separator and indentation before an element or a member
    void newLine(std::size_t depth);

    std::string& out_;
    int indent_;
    std::vector<Level> levels_;
    bool after_key_ = false;
    nlohmann::detail::serializer<nlohmann::json> values_;
};

}  // namespace weld_json
