/*
 * Builds WeldingCurve values for the welder tests and writes them as JSON files. sampledCurve
 * fills all four conversions from three sample points each. twoPieceCurve instead sets ready-made
 * pieces on a single conversion. place() turns a FileContent description into what a test finds at
 * a path: nothing, a curve file, raw text or a folder.
 */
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
    // Example: linearPoints(0, 500) gives (0, 0), (5, 250) and (10, 500).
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

// A curve whose current conversion has the pieces [100, 200] (k 0.02, b 0)
// and [200, 300] (k 0.03, b -1), and whose voltage conversion has none.
inline WeldingCurve twoPieceCurve(const std::string& name) {
    WeldingCurve curve;
    curve.welder_name = name;
    // Each entry lists the piece's upper end before its lower end, then k and b, as the comment
    // above describes.
    curve.actual_current_to_sim_voltage.data_curves = {{200, 100, 0.02, 0}, {300, 200, 0.03, -1}};
    return curve;
}

inline std::vector<WeldingCurve> sampledCurves(const std::vector<std::string>& names,
                                               FileSourceType source = BUILTIN_FILE) {
    std::vector<WeldingCurve> curves;
    // The default source here is BUILTIN_FILE, while sampledCurve on its own defaults to
    // EXTERNAL_FILE.
    for (const auto& name : names) curves.push_back(sampledCurve(name, 500.0, 50.0, source));
    return curves;
}

inline void writeCurveFile(const std::string& path, const std::vector<WeldingCurve>& curves) {
    // The curves are serialised through the JSON conversion for WeldingCurve and indented by four
    // spaces.
    writeText(path, nlohmann::json(curves).dump(4));
}

inline std::vector<std::string> namesOf(const std::vector<WeldingCurve>& curves) {
    std::vector<std::string> names;
    for (const auto& c : curves) names.push_back(c.welder_name);
    return names;
}

// What a test puts at a curve file's path.
struct FileContent {
    // The kind defaults to Missing, so kMissing places nothing.
    enum Kind { Missing, Curves, Text, Directory } kind = Missing;
    std::vector<std::string> names = {};
    std::string text = {};
};

inline FileContent curves(std::vector<std::string> names) { return {FileContent::Curves, std::move(names)}; }
inline FileContent raw(std::string text) { return {FileContent::Text, {}, std::move(text)}; }
inline const FileContent kMissing{};
inline const FileContent kDirectory{FileContent::Directory};

// Missing leaves the path untouched, so an existing file there stays. Directory also creates any
// missing parent folders.
inline void place(const std::string& path, const FileContent& content, FileSourceType source) {
    switch (content.kind) {
        case FileContent::Missing: break;
        case FileContent::Curves: writeCurveFile(path, sampledCurves(content.names, source)); break;
        case FileContent::Text: writeText(path, content.text); break;
        case FileContent::Directory: std::filesystem::create_directories(path); break;
    }
}

// The return statement builds the JSON through the WeldingCurve conversion to nlohmann::json.
inline nlohmann::json asJson(const WeldingCurve& curve) { return curve; }
