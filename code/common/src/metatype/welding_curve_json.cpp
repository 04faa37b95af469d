/*
 * Converts the welding-curve types to and from nlohmann::json. Each writer builds its value inside
 * weld_json::assignReported. Each reader first notes members outside its key list, then reads the
 * required members, catching json::exception so that a bad value is logged to stderr and to
 * ReadCheck instead of propagating. Enumerations are written as their enumerator names and read
 * through readChoice. Nested records are read through their own from_json, so their failures are
 * reported where they occur and do not stop the enclosing read.
 */
#include "common/metatype/welding_curve_json.h"

#include <iostream>

#include "common/metatype/read_check.h"
#include "json_read.h"
#include "json_write.h"

using weld_json::json;
using weld_json::number;
using weld_json::required;

namespace {

// The members each record reads; a stored file's other members would be lost at its next write.
constexpr std::string_view kCurvePointKeys[] = {"machine_value", "welder_value"};
constexpr std::string_view kCurvePieceKeys[] = {"value_max", "value_min", "k", "b"};
constexpr std::string_view kCurveConversionKeys[] = {"data_points", "data_curves"};
constexpr std::string_view kCurveKeys[] = {
    "file_source_type", "welder_name", "mode",
    "sim_voltage_to_actual_current", "sim_voltage_to_actual_voltage",
    "actual_current_to_sim_voltage", "actual_voltage_to_sim_voltage"};

// Logs a caught read error to stderr with the signature and tag, and records it with ReadCheck
// under the signature alone.
void reportRead(const char* signature, const char* tag, const json::exception& e) {
    std::cerr << signature << tag << e.what() << std::endl;
    ReadCheck::note(std::string(signature) + ": " + e.what());
}

// Reads every element of an array; an element that fails still counts.
template <class T>
std::vector<T> readAll(const json& array) {
    // The output is sized up front, so an element whose from_json fails keeps whatever that
    // from_json left in it, which is the default-constructed value when it assigned nothing.
    const json& a = weld_json::array(array);
    std::vector<T> out(a.size());
    for (std::size_t i = 0; i < out.size(); ++i) from_json(a[i], out[i]);
    return out;
}

template <class T>
json writeAll(const std::vector<T>& items) {
    json out = json::array();
    // Each item is written in place into the array's underlying vector, with the capacity
    // reserved, rather than built as a temporary and copied in.
    auto& list = out.get_ref<json::array_t&>();
    list.reserve(items.size());
    for (const auto& item : items) {
        list.emplace_back();
        to_json(list.back(), item);
    }
    return out;
}

// Reads one of the two named enumerators; anything else gives the first.
template <class E>
void readChoice(const json& j, E& out, const char* signature, const char* tag,
                const char* noticeTag, const char* first, const char* second, E secondValue,
                E firstValue) {
    // For example, with first BUILTIN_FILE and second EXTERNAL_FILE, the text EXTERNAL_FILE gives
    // the second value and BUILTIN_FILE silently gives the first. Any other text gives the first
    // with a notice to stderr and ReadCheck.
    try {
        const std::string& s = weld_json::text(j);
        if (s == second) {
            out = secondValue;
        } else {
            out = firstValue;
            if (s != first) {
                std::cerr << signature << noticeTag << s << "，使用默认值 " << first << std::endl;
                ReadCheck::note(std::string(signature) + ": unknown text \"" + s + "\"");
            }
        }
    } catch (const json::exception& e) {
        // A value that weld_json::text rejects also falls back to the first enumerator, reported
        // as a read error rather than as an unknown text.
        out = firstValue;
        reportRead(signature, tag, e);
    }
}

}  // namespace

void to_json(json& j, const WeldingDataPoint& p) {
    weld_json::assignReported(
        j, "void to_json(nlohmann::json&, const WeldingDataPoint&) [WeldingDataPoint序列化] 错误: ",
        [&] {
            return json{{"machine_value", p.machine_value}, {"welder_value", p.welder_value}};
        });
}

void from_json(const json& j, WeldingDataPoint& p) {
    try {
        weld_json::noteUnknownMembers(j, "curve point", kCurvePointKeys);
        // If machine_value is missing or not a number, the read stops there and welder_value keeps
        // its previous value.
        p.machine_value = number(required(j, "machine_value"));
        p.welder_value = number(required(j, "welder_value"));
    } catch (const json::exception& e) {
        reportRead("void from_json(const json&, WeldingDataPoint&)",
                   " [WeldingDataPoint反序列化] 错误: ", e);
    }
}

void to_json(json& j, const WeldingDataCurve& c) {
    weld_json::assignReported(
        j, "void to_json(nlohmann::json&, const WeldingDataCurve&) [WeldingDataCurve序列化] 错误: ",
        [&] {
            json o = json::object();
            o["value_max"] = c.value_max;
            o["value_min"] = c.value_min;
            o["k"] = c.k;
            o["b"] = c.b;
            return o;
        });
}

void from_json(const json& j, WeldingDataCurve& c) {
    try {
        weld_json::noteUnknownMembers(j, "curve piece", kCurvePieceKeys);
        c.value_max = number(required(j, "value_max"));
        c.value_min = number(required(j, "value_min"));
        c.k = number(required(j, "k"));
        c.b = number(required(j, "b"));
    } catch (const json::exception& e) {
        reportRead("void from_json(const json&, WeldingDataCurve&)",
                   " [WeldingDataCurve反序列化] 错误: ", e);
    }
}

void to_json(json& j, const ConversionConfig& c) {
    weld_json::assignReported(
        j, "void to_json(nlohmann::json&, const ConversionConfig&) [ConversionConfig序列化] 错误: ",
        [&] {
            return json{{"data_points", writeAll(c.data_points)},
                        {"data_curves", writeAll(c.data_curves)}};
        });
}

void from_json(const json& j, ConversionConfig& c) {
    // Reading into a fresh local means c is always replaced. After a failure in data_curves it
    // holds the points read and no curves; after a failure in data_points it holds neither.
    ConversionConfig read;
    try {
        weld_json::noteUnknownMembers(j, "conversion", kCurveConversionKeys);
        read.data_points = readAll<WeldingDataPoint>(required(j, "data_points"));
        read.data_curves = readAll<WeldingDataCurve>(required(j, "data_curves"));
    } catch (const json::exception& e) {
        reportRead("void from_json(const json&, ConversionConfig&)",
                   " [ConversionConfig反序列化] 错误: ", e);
    }
    c = std::move(read);
}

void to_json(json& j, const FileSourceType& s) {
    // Any value other than EXTERNAL_FILE is written as BUILTIN_FILE.
    j = s == EXTERNAL_FILE ? "EXTERNAL_FILE" : "BUILTIN_FILE";
}

void from_json(const json& j, FileSourceType& s) {
    // The fallback name comes before the other name, but the values come in the opposite order:
    // the second name's value, then the first's.
    readChoice(j, s, "void from_json(const json&, FileSourceType&)",
               " [FileSourceType反序列化] 错误: ", " [FileSourceType反序列化] 未知类型: ",
               "BUILTIN_FILE", "EXTERNAL_FILE", EXTERNAL_FILE, BUILTIN_FILE);
}

void to_json(json& j, const ConverterMode& m) {
    j = m == ConverterMode::UNIFIED ? "UNIFIED" : "SEPARATE";
}

void from_json(const json& j, ConverterMode& m) {
    // SEPARATE is the fallback, and any value other than UNIFIED is also written as SEPARATE.
    readChoice(j, m, "void from_json(const json&, ConverterMode&)",
               " [ConverterMode反序列化] 错误: ", " [ConverterMode反序列化] 未知模式: ", "SEPARATE",
               "UNIFIED", ConverterMode::UNIFIED, ConverterMode::SEPARATE);
}

void to_json(json& j, const WeldingCurve& c) {
    weld_json::assignReported(
        j, "void to_json(nlohmann::json&, const WeldingCurve&) [WeldingCurve序列化] 错误: ", [&] {
            json o = json::object();
            o["file_source_type"] = c.file_source_type;
            o["welder_name"] = c.welder_name;
            o["mode"] = c.mode;
            o["sim_voltage_to_actual_current"] = c.sim_voltage_to_actual_current;
            o["sim_voltage_to_actual_voltage"] = c.sim_voltage_to_actual_voltage;
            o["actual_current_to_sim_voltage"] = c.actual_current_to_sim_voltage;
            o["actual_voltage_to_sim_voltage"] = c.actual_voltage_to_sim_voltage;
            return o;
        });
}

void from_json(const json& j, WeldingCurve& c) {
    try {
        weld_json::noteUnknownMembers(j, "curve", kCurveKeys);
        // The nested readers catch their own errors, so only errors from required or from reading
        // welder_name reach this catch. Because c is written in place, the members after the
        // failing one keep their previous values.
        from_json(required(j, "file_source_type"), c.file_source_type);
        c.welder_name = weld_json::text(required(j, "welder_name"));
        from_json(required(j, "mode"), c.mode);
        from_json(required(j, "sim_voltage_to_actual_current"), c.sim_voltage_to_actual_current);
        from_json(required(j, "sim_voltage_to_actual_voltage"), c.sim_voltage_to_actual_voltage);
        from_json(required(j, "actual_current_to_sim_voltage"), c.actual_current_to_sim_voltage);
        from_json(required(j, "actual_voltage_to_sim_voltage"), c.actual_voltage_to_sim_voltage);
    } catch (const json::exception& e) {
        reportRead("void from_json(const json&, WeldingCurve&)",
                   " [WeldingCurve反序列化] 错误: ", e);
    }
}
