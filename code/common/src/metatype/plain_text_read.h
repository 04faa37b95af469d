#pragma once
// Records read straight from JSON text, for the common shape of a seam's
// nodes and instructions: each reader takes what it knows how to read exactly as the value
// readers would read it, and throws NotPlainRecord for anything else (a
// member of another kind, a repeated member, a setting it leaves to the
// value reader). The caller then reads the record's value instead.

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/metatype/craft_param.h"
#include "common/metatype/json_text_reader.h"
#include "common/metatype/read_check.h"
#include "common/metatype/weld_flow.h"
#include "name_table.h"

namespace weld_json {

struct NotPlainRecord {};

// Whether a key read is `name`: compared at the literal's known length, which
// the compiler does in a few instructions rather than a library call.
template <std::size_t N>
bool is(std::string_view key, const char (&name)[N]) {
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// The keys of an object read in the order the library writes them (`order`, ending with an empty
// key): the key expected next is taken without scanning the text; any other is read as usual.
template <std::size_t N>
class KeysInOrder {
public:
    explicit KeysInOrder(const std::string_view (&order)[N]) : order_(order) {}
    // As JsonTextReader::nextKey.
    bool next(JsonTextReader& in, std::string_view& key) {
        if (in.takeKey(order_[next_])) {
            key = order_[next_++];
            return true;
        }
        if (!in.nextKey(key)) return false;
        for (std::size_t i = 0; i + 1 < N; ++i)
            if (key == order_[i]) next_ = i + 1;
        return true;
    }

private:
    const std::string_view (&order_)[N];
    std::size_t next_ = 0;  // order_[N - 1] is empty: never taken, the index stays below N
};

// Marks the member `bit` of `seen` as read; a member read twice is not plain.
inline void readOnce(unsigned& seen, unsigned bit) {
    if (seen & bit) throw NotPlainRecord{};
    seen |= bit;
}

// The next value, which must be a string.
inline std::string_view plainText(JsonTextReader& in) {
    if (in.peek() != '"') throw NotPlainRecord{};
    return in.text();
}

// The value a name table gives the text read; a name not in the table is left
// to the value reader, which records it.
template <class E, std::size_t N>
E plainName(const NameRow<E> (&rows)[N], std::string_view text) {
    if (const NameRow<E>* row = findRowOfText(rows, text)) return row->value;
    throw NotPlainRecord{};
}

// The next value, which must be a number, a boolean, null or a string.
inline nlohmann::json plainScalar(JsonTextReader& in) {
    const char c = in.peek();
    if (c == '{' || c == '[') throw NotPlainRecord{};
    return in.value();
}

// Whether the next value, whose first character is `c`, is a number.
inline bool startsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }

// The next value, which must be a number, as a double.
inline double plainReal(JsonTextReader& in) {
    if (!startsNumber(in.peek())) throw NotPlainRecord{};
    return in.real();
}

// The scalar members of an object read straight from the text (an object or
// array member, or a repeated one, is not plain), looked up by key as a value
// reader looks them up: m(key) gives a member or nullptr; a missing required
// member is not plain.
class PlainMembers {
public:
    void read(JsonTextReader& in);
    template <std::size_t N>
    const nlohmann::json* operator()(const char (&key)[N]) const {
        for (const auto& m : members_)
            if (is(m.first, key)) return &m.second;
        return nullptr;
    }
    template <std::size_t N>
    const nlohmann::json& required(const char (&key)[N]) const {
        if (const nlohmann::json* v = (*this)(key)) return *v;
        throw NotPlainRecord{};
    }

private:
    std::vector<std::pair<std::string_view, nlohmann::json>> members_;  // keys are views into the text
};

// The record at the reader's position read straight by `plain` when it is of
// the common shape, else from its value by from_json: the same record, the
// same problems noted, either way.
// Stored data is always read by value: only the value readers look for members they do not know.
template <class T, class Plain>
void readPlainOrValue(JsonTextReader& in, T& record, Plain plain) {
    const auto start = in.mark();
    if (!ReadCheck::notesUnknownMembers()) {
        // What a plain reading noted before it gave up is noted again by the value reader.
        std::optional<ReadCheck> attempt;
        if (ReadCheck::active()) attempt.emplace();
        try {
            plain(in, record);
            return;
        } catch (const NotPlainRecord&) {
        } catch (const nlohmann::json::exception&) {
        }
        if (attempt) attempt->forget();
    }
    in.rewind(start);
    record = T();
    from_json(in.value(), record);
}

// The readers below read a record of the common shape straight from the
// text, as its value reader reads it; anything else is not plain.

// A skill or null, as the "craft_param" member of a node is read.
void readPlainSkill(JsonTextReader& in, std::shared_ptr<CraftParam>& skill);
void readPlainMotion(JsonTextReader& in, MotionParam& motion);
void readPlainWelder(JsonTextReader& in, WelderParam& welder);
void readPlainLaser(JsonTextReader& in, LaserParam& laser);
// A point whose "tcp_pose", "q" and "tcp" are six numbers each.
void readPlainPoint(JsonTextReader& in, RoadPointSimple& point);
// [[role, point id], ...] with both as text, as pointIdsFromJson reads it.
void readPlainPointIds(JsonTextReader& in, std::map<RoadPointType, std::string>& ids);
// Multi-layer settings without a layer layout.
void readPlainMultiChannel(JsonTextReader& in, MultiChannelParameters& params);

}  // namespace weld_json
