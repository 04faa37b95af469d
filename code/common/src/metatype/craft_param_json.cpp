/*
 * Converts the craft records (skill, laser, shared and motion settings, welder arc values) to and
 * from JSON along two paths. The general path builds or reads library json values: from_json fills
 * defaults for absent members and notes unknown keys. On a conversion error it notes the error
 * through ReadCheck instead of throwing, and keeps the members read so far. The direct path reads
 * members from the text with JsonTextReader, first through ExactMembers in the writers' order and
 * otherwise through PlainMembers. It runs the same member readers so both paths give the same
 * values, and throws NotPlainRecord for anything it cannot read. appendJson writes text with keys
 * in ascending order, as the library does.
 */
#include "common/metatype/craft_param_json.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "common/metatype/json_text_writer.h"
#include "common/metatype/read_check.h"
#include "json_read.h"
#include "json_write.h"
#include "plain_text_read.h"

using weld_json::assignBuilt;
using weld_json::booleanOr;
using weld_json::int32;
using weld_json::int32Or;
using weld_json::json;
using weld_json::lowByte;
using weld_json::member;
using weld_json::number;
using weld_json::numberOr;
using weld_json::required;
using weld_json::singleOr;

namespace {

// Records "what: reason" only while a ReadCheck is active. Otherwise the failure is dropped, and
// the caller's record keeps whatever was assigned before the throw.
void noteReadFailure(const char* what, const std::exception& e) {
    if (ReadCheck::active()) ReadCheck::note(std::string(what) + ": " + e.what());
}

// The members of a stored skill, as createWeldParameterJson writes them.
constexpr std::string_view kSkillKeys[] = {"uuid", "name", "motion", "welder"};
constexpr std::string_view kSkillMotionKeys[] = {
    "welding_speed",  "weave",        "frequency",         "amplitude",          "standing_time",
    "left_standing_time", "right_standing_time", "hold_distance", "angle", "direction",
    "spot_weld_time", "is_intermittent_welding", "intermittent_mode", "intermittent_weld_length",
    "intermittent_non_weld_length", "weld_type", "attenuation_ratio"};
constexpr std::string_view kSkillWelderKeys[] = {
    "plate_thickness", "current",      "voltage",     "arc_voltage",           "arc_current",
    "starting_arc_time", "off_voltage", "off_current", "arc_extinguishing_time", "delivery_time"};
constexpr std::string_view kLaserKeys[] = {"laser_channel", "laser_seek_holdtime", "laser_until_speed",
                                           "laser_track_compensation_period"};
constexpr std::string_view kSharedKeys[] = {"share_motion_parameters", "offset_distance", "blend_radius",
                                            "back_off_distance"};
constexpr std::string_view kShareMotionKeys[] = {"joint_speed", "joint_acc", "tool_speed", "tool_acc"};

// An absent member gives 0 or the fallback. A present one is converted by lowByte or number, and
// any error from that conversion reaches the caller.
std::uint8_t lowByteOr(const json* v) { return v ? lowByte(*v) : 0; }
double numberOr(const json* v, double fallback) { return v ? number(*v) : fallback; }

// Table M: the motion members of a skill, in the reader's order. member(key)
// gives a member's value, or nullptr when it is absent.
template <class Member>
void readMotion(const Member& member, CraftParam& p) {
    // Every member is optional here, with defaults such as speed 10.0, amplitude 10.0 and -1.0 for
    // the three standing times. Member may be ValueMembers or PlainMembers, so both paths convert
    // each value the same way.
    p.welding_speed = numberOr(member("welding_speed"), 10.0);
    p.weave = lowByteOr(member("weave"));
    p.frequency = numberOr(member("frequency"), 1.0);
    p.amplitude = numberOr(member("amplitude"), 10.0);
    p.standing_time = numberOr(member("standing_time"), -1.0);
    p.left_standing_time = numberOr(member("left_standing_time"), -1.0);
    p.right_standing_time = numberOr(member("right_standing_time"), -1.0);
    p.hold_distance = numberOr(member("hold_distance"), 0.0);
    p.angle = numberOr(member("angle"), 0.0);
    p.direction = lowByteOr(member("direction"));
    p.spot_weld_time = numberOr(member("spot_weld_time"), 0.0);
    // An absent flag reads as false and an absent mode as 0. Present ones go through the library's
    // boolean and int32 conversions.
    const json* intermittent = member("is_intermittent_welding");
    p.is_intermittent_welding = intermittent ? weld_json::boolean(*intermittent) : false;
    const json* mode = member("intermittent_mode");
    p.intermittent_mode = mode ? int32(*mode) : 0;
    p.intermittent_weld_length = numberOr(member("intermittent_weld_length"), 0.0);
    p.intermittent_non_weld_length = numberOr(member("intermittent_non_weld_length"), 0.0);
    p.weld_type = lowByteOr(member("weld_type"));
    p.attenuation_ratio = lowByteOr(member("attenuation_ratio"));
}

// The arc members, which skills and actions share.
template <class Member, class Record>
void readArc(const Member& member, Record& p) {
    p.current = numberOr(member("current"), 180.0);
    p.voltage = numberOr(member("voltage"), 30.0);
    // arc_voltage and arc_current fall back to the voltage and current just assigned, so those two
    // lines must come first. A welder with only voltage 24 gives voltage and arc_voltage 24, and
    // current and arc_current 180.
    p.arc_voltage = numberOr(member("arc_voltage"), p.voltage);
    p.arc_current = numberOr(member("arc_current"), p.current);
    p.starting_arc_time = numberOr(member("starting_arc_time"), 0.0);
    p.off_voltage = numberOr(member("off_voltage"), 0.0);
    p.off_current = numberOr(member("off_current"), 0.0);
    p.arc_extinguishing_time = numberOr(member("arc_extinguishing_time"), 0.0);
    p.delivery_time = numberOr(member("delivery_time"), 0.0);
}

// Table W: "plate_thickness" and the arc members.
template <class Member>
void readWelder(const Member& member, CraftParam& p) {
    p.plate_thickness = numberOr(member("plate_thickness"), 0.0);
    readArc(member, p);
}

// The members of a JSON object value, looked up by key: m(key) gives a
// member or nullptr, m.required(key) a member or the library's error.
struct ValueMembers {
    // Holds a reference, so a ValueMembers must not outlive the object it was made from.
    const json& object;
    const json* operator()(const char* key) const { return member(object, key); }
    const json& required(const char* key) const { return weld_json::required(object, key); }
};

ValueMembers membersOf(const json& object) { return {object}; }

template <class Members>
void readMotionParam(const Members& m, MotionParam& p) {
    // Unlike readMotion, every member is required except the three standing times. A missing angle
    // makes required throw; from_json notes that error, and readPlainFlat turns it into
    // NotPlainRecord.
    p.welding_speed = number(m.required("welding_speed"));
    p.weave = static_cast<WeaveType>(lowByte(m.required("weave")));
    p.frequency = number(m.required("frequency"));
    p.amplitude = number(m.required("amplitude"));
    p.standing_time = numberOr(m("standing_time"), -1.0);
    p.left_standing_time = numberOr(m("left_standing_time"), -1.0);
    p.right_standing_time = numberOr(m("right_standing_time"), -1.0);
    p.hold_distance = number(m.required("hold_distance"));
    p.angle = number(m.required("angle"));
    p.direction = lowByte(m.required("direction"));
    p.is_intermittent_welding = weld_json::boolean(m.required("is_intermittent_welding"));
    p.intermittent_mode = int32(m.required("intermittent_mode"));
    p.intermittent_weld_length = number(m.required("intermittent_weld_length"));
    p.intermittent_non_weld_length = number(m.required("intermittent_non_weld_length"));
}

template <class Members>
void readLaserParam(const Members& m, LaserParam& p) {
    // All four members are optional and default to 0, so an empty object reads as all zeros.
    p.laser_channel_ = lowByteOr(m("laser_channel"));
    p.laser_seek_holdtime = numberOr(m("laser_seek_holdtime"), 0.0);
    p.laser_until_speed = numberOr(m("laser_until_speed"), 0.0);
    p.laser_track_compensation_period = numberOr(m("laser_track_compensation_period"), 0.0);
}

// A record of scalar members read straight from the text by `read`, as its
// value reader reads it; anything the value reader would refuse is not plain.
template <class T, class Read>
void readPlainFlat(weld_json::JsonTextReader& in, T& record, Read read) {
    // One buffer per thread, reused on each call. Its entries are views into the reader's text, so
    // read must use them before the text changes, and a nested readPlainFlat on the same thread
    // would overwrite them.
    thread_local weld_json::PlainMembers members;  // flat records never nest
    members.read(in);
    try {
        read(members, record);
    } catch (const json::exception&) {
        throw weld_json::NotPlainRecord{};
    }
}

// The members of a flat record read straight from the text when it holds exactly the members
// the writer puts, in its order and at its exact keys, each a value of its kind: the usual
// reply, read without looking each member up. Anything else (another key or order, a member
// missing or more, white space, a value of another kind) leaves the reader where it was and
// finish() false: the record is then read by its general path, which gives the exact result or
// error. Each value is converted as the general path converts it.
class ExactMembers {
public:
    // Marks the start so finish can rewind to it. A value that is not an object clears ok_, after
    // which every later call does nothing.
    explicit ExactMembers(weld_json::JsonTextReader& in) : in_(in), start_(in.mark()), ok_(in.peek() == '{') {
        if (ok_) in_.beginObject();
    }
    // Each call expects key to be the next member. Once one call mismatches, ok_ stays false and
    // the remaining calls leave their fields alone.
    void real(std::string_view key, double& to) {
        if (takeNumber(key)) to = in_.real();
    }
    template <class T, class Convert>
    void whole(std::string_view key, T& to, Convert convert) {
        if (takeNumber(key)) to = static_cast<T>(convert(in_.value()));
    }
    void flag(std::string_view key, bool& to) {
        if (!take(key)) return;
        const char c = in_.peek();
        // Only a literal starting with t or f is accepted; a string or a number here clears ok_.
        ok_ = c == 't' || c == 'f';
        if (ok_) to = weld_json::boolean(in_.value());
    }
    // Fails when any member remains after the expected ones, and on failure moves the reader back
    // to the object's start. Fields set before a mismatch keep those values until the fallback
    // assigns every member again.
    bool finish() {
        std::string_view more;
        ok_ = ok_ && !in_.nextKey(more);
        if (!ok_) in_.rewind(start_);
        return ok_;
    }

private:
    // ok_ is assigned and tested in one step, and it turns false as soon as a key does not match
    // the next key in the text.
    bool take(std::string_view key) { return ok_ = ok_ && in_.takeKey(key); }
    bool takeNumber(std::string_view key) {
        // Refuses a value that is not a number before real or value would try to convert it.
        return take(key) && (ok_ = weld_json::startsNumber(in_.peek()));
    }

    weld_json::JsonTextReader& in_;
    const weld_json::JsonTextReader::Mark start_;
    bool ok_;
};

}  // namespace

// Single-byte members are cast to unsigned so they are written as numbers rather than characters.
// Any exception gives a null json instead of a partial object.
json createMotionJson(const CraftParam& p) {
    try {
        json m = json::object();
        m["welding_speed"] = p.welding_speed;
        m["weave"] = static_cast<unsigned>(p.weave);
        m["frequency"] = p.frequency;
        m["amplitude"] = p.amplitude;
        m["standing_time"] = p.standing_time;
        m["left_standing_time"] = p.left_standing_time;
        m["right_standing_time"] = p.right_standing_time;
        m["hold_distance"] = p.hold_distance;
        m["angle"] = p.angle;
        m["direction"] = static_cast<unsigned>(p.direction);
        m["spot_weld_time"] = p.spot_weld_time;
        m["is_intermittent_welding"] = p.is_intermittent_welding;
        m["intermittent_mode"] = p.intermittent_mode;
        m["intermittent_weld_length"] = p.intermittent_weld_length;
        m["intermittent_non_weld_length"] = p.intermittent_non_weld_length;
        m["attenuation_ratio"] = static_cast<unsigned>(p.attenuation_ratio);
        m["weld_type"] = static_cast<unsigned>(p.weld_type);
        return m;
    } catch (...) {
        return nullptr;
    }
}

// Writes plate_thickness first, then either the arc members or the laser members power,
// las_frequency, ramp_time and slow_descent_time. update merges these into one flat object.
json createWelderJson(const CraftParam& p, bool isArcWelding) {
    try {
        json w = {{"plate_thickness", p.plate_thickness}};
        json part = json::object();
        if (isArcWelding) {
            part["current"] = p.current;
            part["voltage"] = p.voltage;
            part["arc_voltage"] = p.arc_voltage;
            part["arc_current"] = p.arc_current;
            part["starting_arc_time"] = p.starting_arc_time;
            part["off_voltage"] = p.off_voltage;
            part["off_current"] = p.off_current;
            part["arc_extinguishing_time"] = p.arc_extinguishing_time;
            part["delivery_time"] = p.delivery_time;
        } else {
            part["power"] = p.power;
            part["las_frequency"] = p.las_frequency;
            part["ramp_time"] = p.ramp_time;
            part["slow_descent_time"] = p.slow_descent_time;
        }
        w.update(part);
        return w;
    } catch (...) {
        return nullptr;
    }
}

// A helper that fails returns null, and that null is stored as the member's value. Only an
// exception here gives null for the whole skill.
json createWeldParameterJson(const CraftParam& p, bool isArcWelding) {
    try {
        json s = json::object();
        s["name"] = p.name;
        s["uuid"] = p.uuid;
        s["motion"] = createMotionJson(p);
        s["welder"] = createWelderJson(p, isArcWelding);
        return s;
    } catch (...) {
        return nullptr;
    }
}

// Always writes the arc form of the welder.
void to_json(json& j, const CraftParam& param) { j = createWeldParameterJson(param, true); }

// uuid and name default to empty, while motion and welder are required. A missing one throws, the
// error is noted, and param keeps the fields read before it.
void from_json(const json& j, CraftParam& param) {
    try {
        weld_json::noteUnknownMembers(j, "skill", kSkillKeys);
        param.uuid = weld_json::textOr(j, "uuid", "");
        param.name = weld_json::textOr(j, "name", "");
        const json& motion = required(j, "motion");
        weld_json::noteUnknownMembers(motion, "skill motion", kSkillMotionKeys);
        readMotion(membersOf(motion), param);
        const json& welder = required(j, "welder");
        weld_json::noteUnknownMembers(welder, "skill welder", kSkillWelderKeys);
        readWelder(membersOf(welder), param);
    } catch (const json::exception& e) {
        noteReadFailure("skill", e);
    }
}

// Collects the members of one flat object as key and value views. A nested object or array, a
// value that is not an object, or a repeated key throws NotPlainRecord.
void weld_json::PlainMembers::read(JsonTextReader& in) {
    members_.clear();
    if (in.peek() != '{') throw NotPlainRecord{};
    bool ascending = true;
    in.beginObject();
    for (std::string_view key; in.nextKey(key);) {
        const char c = in.peek();
        if (c == '{' || c == '[') throw NotPlainRecord{};
        // Keys in ascending order, as the library writes them, cannot repeat one another.
        ascending = ascending && (members_.empty() || members_.back().first < key);
        // Once one key is out of order, each later key is compared with every earlier one. For
        // keys a, b, a the second a is out of order, the scan finds the first a, and the read
        // throws.
        if (!ascending) {
            for (const auto& m : members_)
                if (m.first == key) throw NotPlainRecord{};
        }
        members_.emplace_back(key, in.value());
    }
}

void weld_json::readPlainSkill(JsonTextReader& in, std::shared_ptr<CraftParam>& skill) {
    // A null skill consumes the literal and clears the pointer.
    if (in.peek() == 'n') {
        in.value();
        skill.reset();
        return;
    }
    if (in.peek() != '{') throw NotPlainRecord{};
    // Reused from node to node: the members are views into the text.
    thread_local PlainMembers motion, welder;
    std::string_view uuid, name;
    // One bit per known key: 1 for uuid, 2 for name, 4 for motion, 8 for welder. readOnce is given
    // the bit of the key just met.
    unsigned seen = 0;
    in.beginObject();
    for (std::string_view key; in.nextKey(key);) {
        if (weld_json::is(key, "uuid")) {
            readOnce(seen, 1);
            uuid = plainText(in);
        } else if (weld_json::is(key, "name")) {
            readOnce(seen, 2);
            name = plainText(in);
        } else if (weld_json::is(key, "motion")) {
            readOnce(seen, 4);
            motion.read(in);
        } else if (weld_json::is(key, "welder")) {
            readOnce(seen, 8);
            welder.read(in);
        } else {
            in.value();  // not read, as by from_json
        }
    }
    // motion and welder must both be present, as required() demands in from_json. uuid and name
    // may be absent, in which case they stay empty.
    if ((seen & 12) != 12) throw NotPlainRecord{};
    // The record is built fresh, so skill is replaced only when the whole read succeeds.
    auto read = std::make_shared<CraftParam>();
    read->uuid = uuid;
    read->name = name;
    try {
        readMotion(motion, *read);
        readWelder(welder, *read);
    } catch (const json::exception&) {
        throw NotPlainRecord{};
    }
    skill = std::move(read);
}

void to_json(json& j, const LaserParam& p) {
    assignBuilt(j, [&] {
        json o = json::object();
        o["laser_channel"] = static_cast<unsigned>(p.laser_channel_);
        o["laser_seek_holdtime"] = p.laser_seek_holdtime;
        o["laser_until_speed"] = p.laser_until_speed;
        o["laser_track_compensation_period"] = p.laser_track_compensation_period;
        return o;
    });
}

// Any other exception is swallowed without a note, and p keeps what was assigned before it.
void from_json(const json& j, LaserParam& p) {
    try {
        weld_json::noteUnknownMembers(j, "laser settings", kLaserKeys);
        readLaserParam(membersOf(j), p);
    } catch (const std::exception& e) {
        noteReadFailure("laser settings", e);
    } catch (...) {
    }
}

void to_json(json& j, const ShareMotionParameters& p) {
    assignBuilt(j, [&] {
        json o = json::object();
        o["joint_speed"] = static_cast<double>(p.joint_speed);
        o["joint_acc"] = static_cast<double>(p.joint_acc);
        o["tool_speed"] = static_cast<double>(p.tool_speed);
        o["tool_acc"] = static_cast<double>(p.tool_acc);
        return o;
    });
}

void from_json(const json& j, ShareMotionParameters& p) {
    try {
        weld_json::noteUnknownMembers(j, "shared motion parameters", kShareMotionKeys);
        // Defaults are joint speed 60, joint acceleration 80, tool speed 250 and tool acceleration
        // 1200.
        p.joint_speed = singleOr(j, "joint_speed", 60.0F);
        p.joint_acc = singleOr(j, "joint_acc", 80.0F);
        p.tool_speed = singleOr(j, "tool_speed", 250.0F);
        p.tool_acc = singleOr(j, "tool_acc", 1200.0F);
    } catch (const std::exception& e) {
        noteReadFailure("shared motion parameters", e);
    } catch (...) {
    }
}

void to_json(json& j, const SharedParameters& p) {
    assignBuilt(j, [&] {
        json o = json::object();
        o["share_motion_parameters"] = p.share_motion_parameters;
        o["offset_distance"] = static_cast<double>(p.offset_distance);
        o["blend_radius"] = static_cast<double>(p.blend_radius);
        o["back_off_distance"] = static_cast<double>(p.back_off_distance);
        return o;
    });
}

void from_json(const json& j, SharedParameters& p) {
    try {
        weld_json::noteUnknownMembers(j, "shared parameters", kSharedKeys);
        // An absent share_motion_parameters keeps the current value, and a null one resets it to
        // defaults. Any other value is read by the nested from_json, which notes its own failures.
        if (j.is_object()) {
            const auto it = j.find("share_motion_parameters");
            if (it != j.end()) {
                if (it->is_null()) {
                    p.share_motion_parameters = ShareMotionParameters{};
                } else {
                    from_json(*it, p.share_motion_parameters);
                }
            }
        }
        // Defaults are offset 20, blend radius 5 and back-off 10.
        p.offset_distance = singleOr(j, "offset_distance", 20.0F);
        p.blend_radius = singleOr(j, "blend_radius", 5.0F);
        p.back_off_distance = singleOr(j, "back_off_distance", 10.0F);
    } catch (const std::exception& e) {
        noteReadFailure("shared parameters", e);
    } catch (...) {
    }
}

void to_json(json& j, const MotionParam& p) {
    assignBuilt(j, [&] {
        json o = json::object();
        o["welding_speed"] = p.welding_speed;
        // weave is an enum and is written as its int value; direction, a byte, is written as
        // unsigned.
        o["weave"] = static_cast<int>(p.weave);
        o["frequency"] = p.frequency;
        o["amplitude"] = p.amplitude;
        o["standing_time"] = p.standing_time;
        o["left_standing_time"] = p.left_standing_time;
        o["right_standing_time"] = p.right_standing_time;
        o["hold_distance"] = p.hold_distance;
        o["angle"] = p.angle;
        o["direction"] = static_cast<unsigned>(p.direction);
        o["is_intermittent_welding"] = p.is_intermittent_welding;
        o["intermittent_mode"] = p.intermittent_mode;
        o["intermittent_weld_length"] = p.intermittent_weld_length;
        o["intermittent_non_weld_length"] = p.intermittent_non_weld_length;
        return o;
    });
}

void from_json(const json& j, MotionParam& p) {
    try {
        // A missing required member is noted, and p keeps the members assigned before it.
        readMotionParam(membersOf(j), p);
    } catch (const std::exception& e) {
        noteReadFailure("motion parameters", e);
    } catch (...) {
    }
}

void weld_json::readPlainMotion(JsonTextReader& in, MotionParam& p) {
    // Keys are read in ascending order, as appendJson and the library write them. The first
    // mismatch sends the object to readPlainFlat, which uses the same readMotionParam as the
    // general path.
    ExactMembers m(in);
    m.real("amplitude", p.amplitude);
    m.real("angle", p.angle);
    // lowByte and int32 are the general path's conversions, so both paths give the same value.
    m.whole("direction", p.direction, lowByte);
    m.real("frequency", p.frequency);
    m.real("hold_distance", p.hold_distance);
    m.whole("intermittent_mode", p.intermittent_mode, int32);
    m.real("intermittent_non_weld_length", p.intermittent_non_weld_length);
    m.real("intermittent_weld_length", p.intermittent_weld_length);
    m.flag("is_intermittent_welding", p.is_intermittent_welding);
    m.real("left_standing_time", p.left_standing_time);
    m.real("right_standing_time", p.right_standing_time);
    m.real("standing_time", p.standing_time);
    m.whole("weave", p.weave, lowByte);
    m.real("welding_speed", p.welding_speed);
    if (!m.finish()) readPlainFlat(in, p, [](const auto& members, MotionParam& r) { readMotionParam(members, r); });
}

void weld_json::readPlainWelder(JsonTextReader& in, WelderParam& p) {
    // The members in the order the writer puts them.
    static constexpr std::pair<std::string_view, double WelderParam::*> kMembers[] = {
        {"arc_current", &WelderParam::arc_current},
        {"arc_extinguishing_time", &WelderParam::arc_extinguishing_time},
        {"arc_voltage", &WelderParam::arc_voltage},
        {"current", &WelderParam::current},
        {"delivery_time", &WelderParam::delivery_time},
        {"off_current", &WelderParam::off_current},
        {"off_voltage", &WelderParam::off_voltage},
        {"starting_arc_time", &WelderParam::starting_arc_time},
        {"voltage", &WelderParam::voltage},
    };
    ExactMembers m(in);
    // Each entry reads one double through its member pointer. The table's order is the order
    // ExactMembers expects.
    for (const auto& [key, field] : kMembers) m.real(key, p.*field);
    // The fallback runs readArc, so an absent arc_voltage or arc_current copies voltage or
    // current, as from_json does.
    if (!m.finish()) readPlainFlat(in, p, [](const auto& members, WelderParam& r) { readArc(members, r); });
}

void weld_json::readPlainLaser(JsonTextReader& in, LaserParam& p) {
    ExactMembers m(in);
    // laser_channel is converted by lowByte and the rest are read as doubles. Any other shape of
    // object goes to readLaserParam.
    m.whole("laser_channel", p.laser_channel_, lowByte);
    m.real("laser_seek_holdtime", p.laser_seek_holdtime);
    m.real("laser_track_compensation_period", p.laser_track_compensation_period);
    m.real("laser_until_speed", p.laser_until_speed);
    if (!m.finish()) readPlainFlat(in, p, [](const auto& members, LaserParam& r) { readLaserParam(members, r); });
}

void to_json(json& j, const WelderParam& p) {
    assignBuilt(j, [&] {
        json o = json::object();
        o["current"] = p.current;
        o["voltage"] = p.voltage;
        o["arc_voltage"] = p.arc_voltage;
        o["arc_current"] = p.arc_current;
        o["starting_arc_time"] = p.starting_arc_time;
        o["off_voltage"] = p.off_voltage;
        o["off_current"] = p.off_current;
        o["arc_extinguishing_time"] = p.arc_extinguishing_time;
        o["delivery_time"] = p.delivery_time;
        return o;
    });
}

// Neither catches nor notes: a conversion error from readArc reaches the caller, and unknown keys
// are not reported.
void from_json(const json& j, WelderParam& p) { readArc(membersOf(j), p); }

// The writers below list each object's members in ascending key order, as
// the JSON library writes them.

using weld_json::member;

// Keys ascend at every level so the text matches the library's member order. Nested objects are
// passed as functions that write into the same string, and, like to_json, this writes the arc
// welder form.
void appendJson(std::string& out, const CraftParam& p) {
    const auto motion = [&p](std::string& o) {
        weld_json::appendObject(
            o, member("amplitude", p.amplitude), member("angle", p.angle),
            member("attenuation_ratio", p.attenuation_ratio), member("direction", p.direction),
            member("frequency", p.frequency), member("hold_distance", p.hold_distance),
            member("intermittent_mode", p.intermittent_mode),
            member("intermittent_non_weld_length", p.intermittent_non_weld_length),
            member("intermittent_weld_length", p.intermittent_weld_length),
            member("is_intermittent_welding", p.is_intermittent_welding),
            member("left_standing_time", p.left_standing_time),
            member("right_standing_time", p.right_standing_time), member("spot_weld_time", p.spot_weld_time),
            member("standing_time", p.standing_time), member("weave", p.weave), member("weld_type", p.weld_type),
            member("welding_speed", p.welding_speed));
    };
    const auto welder = [&p](std::string& o) {
        weld_json::appendObject(
            o, member("arc_current", p.arc_current), member("arc_extinguishing_time", p.arc_extinguishing_time),
            member("arc_voltage", p.arc_voltage), member("current", p.current),
            member("delivery_time", p.delivery_time), member("off_current", p.off_current),
            member("off_voltage", p.off_voltage), member("plate_thickness", p.plate_thickness),
            member("starting_arc_time", p.starting_arc_time), member("voltage", p.voltage));
    };
    weld_json::appendObject(out, member("motion", motion), member("name", p.name), member("uuid", p.uuid),
                            member("welder", welder));
}

// Keys are written in the order readPlainLaser expects.
void appendJson(std::string& out, const LaserParam& p) {
    weld_json::appendObject(out, member("laser_channel", p.laser_channel_),
                            member("laser_seek_holdtime", p.laser_seek_holdtime),
                            member("laser_track_compensation_period", p.laser_track_compensation_period),
                            member("laser_until_speed", p.laser_until_speed));
}

void appendJson(std::string& out, const SharedParameters& p) {
    const ShareMotionParameters& m = p.share_motion_parameters;
    // The nested shared motion object is written by this lambda as the last key of the outer
    // object.
    const auto motion = [&m](std::string& o) {
        weld_json::appendObject(o, member("joint_acc", m.joint_acc), member("joint_speed", m.joint_speed),
                                member("tool_acc", m.tool_acc), member("tool_speed", m.tool_speed));
    };
    weld_json::appendObject(out, member("back_off_distance", p.back_off_distance),
                            member("blend_radius", p.blend_radius), member("offset_distance", p.offset_distance),
                            member("share_motion_parameters", motion));
}

// weave is written as int, as to_json writes it.
void appendJson(std::string& out, const MotionParam& p) {
    weld_json::appendObject(
        out, member("amplitude", p.amplitude), member("angle", p.angle), member("direction", p.direction),
        member("frequency", p.frequency), member("hold_distance", p.hold_distance),
        member("intermittent_mode", p.intermittent_mode),
        member("intermittent_non_weld_length", p.intermittent_non_weld_length),
        member("intermittent_weld_length", p.intermittent_weld_length),
        member("is_intermittent_welding", p.is_intermittent_welding),
        member("left_standing_time", p.left_standing_time), member("right_standing_time", p.right_standing_time),
        member("standing_time", p.standing_time), member("weave", static_cast<int>(p.weave)),
        member("welding_speed", p.welding_speed));
}

// The same nine keys in the same order that readPlainWelder's table expects.
void appendJson(std::string& out, const WelderParam& p) {
    weld_json::appendObject(
        out, member("arc_current", p.arc_current), member("arc_extinguishing_time", p.arc_extinguishing_time),
        member("arc_voltage", p.arc_voltage), member("current", p.current), member("delivery_time", p.delivery_time),
        member("off_current", p.off_current), member("off_voltage", p.off_voltage),
        member("starting_arc_time", p.starting_arc_time), member("voltage", p.voltage));
}
