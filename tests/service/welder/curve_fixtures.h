#pragma once
// Curves and curve files for the welder tests.

#include "common/metatype/welding_curve.h"
#include "common/metatype/welding_curve_json.h"
#include "temp_dir.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Points through (0 V, lo) ... (10 V, hi) in steps of 5 V.
inline ConversionConfig linearPoints(double lo, double hi) {
    ConversionConfig c;
    for (double volts : {0.0, 5.0, 10.0}) c.data_points.push_back({volts, lo + (hi - lo) * volts / 10.0});
    return c;
}

// A curve with sample points only (pieces not derived yet).
inline WeldingCurve sampledCurve(const std::string& name, double max_current = 500.0, double max_voltage = 50.0,
                                 FileSourceType source = EXTERNAL_FILE) {
    WeldingCurve curve;
    curve.file_source_type = source;
    curve.welder_name = name;
    curve.sim_voltage_to_actual_current = linearPoints(0.0, max_current);
    curve.sim_voltage_to_actual_voltage = linearPoints(0.0, max_voltage);
    curve.actual_current_to_sim_voltage = linearPoints(0.0, max_current);
    curve.actual_voltage_to_sim_voltage = linearPoints(0.0, max_voltage);
    return curve;
}

inline std::vector<WeldingCurve> sampledCurves(const std::vector<std::string>& names,
                                               FileSourceType source = BUILTIN_FILE) {
    std::vector<WeldingCurve> curves;
    for (const auto& name : names) curves.push_back(sampledCurve(name, 500.0, 50.0, source));
    return curves;
}

inline void writeCurveFile(const std::string& path, const std::vector<WeldingCurve>& curves) {
    writeText(path, nlohmann::json(curves).dump(4));
}

inline std::vector<std::string> namesOf(const std::vector<WeldingCurve>& curves) {
    std::vector<std::string> names;
    for (const auto& c : curves) names.push_back(c.welder_name);
    return names;
}

inline nlohmann::json asJson(const WeldingCurve& curve) { return curve; }
