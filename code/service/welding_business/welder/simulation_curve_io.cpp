/*
 * Keeps welding curves from two JSON files: a built-in set and the operator's external set. Reads
 * merge the two, and an external curve hides a built-in one with the same welder_name. Every
 * change edits a copy of the external list and writes the whole list back through storeExternal;
 * the built-in file is only read. Before a curve is stored, calculateCurve turns the sample points
 * of each of its four conversions into linear pieces, and curveDefect rejects a curve that gives
 * nothing to convert with.
 */
#include "welder/simulation_curve_io.h"

#include "logger/logger.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Consecutive sample points whose inputs differ by less than this give no piece, which keeps the
// slope from dividing by almost nothing.
constexpr double kSameInput = 1e-10;

// The four conversions with the side their input comes from.
struct ConversionSlot {
    ConversionConfig WeldingCurve::*member;
    bool input_is_welder_value;
};
// Both sim-voltage-to-actual conversions take machine_value as input, and both actual-to-sim
// conversions take welder_value.
constexpr ConversionSlot kConversions[] = {
    {&WeldingCurve::sim_voltage_to_actual_current, false},
    {&WeldingCurve::sim_voltage_to_actual_voltage, false},
    {&WeldingCurve::actual_current_to_sim_voltage, true},
    {&WeldingCurve::actual_voltage_to_sim_voltage, true},
};

// Why a derived curve cannot convert anything; empty when it is usable.
std::string curveDefect(const WeldingCurve& curve) {
    size_t points = 0;
    for (const auto& slot : kConversions) {
        const ConversionConfig& conversion = curve.*slot.member;
        points += conversion.data_points.size();
        // For example, two points with the same input give no piece, and the curve is refused. A
        // conversion with fewer than two points does not count as a defect here.
        if (conversion.data_points.size() >= 2 && conversion.data_curves.empty())
            return "sample points that give no linear piece";
    }
    // The curve is accepted when at least one conversion has points and none of them fails the
    // check above.
    return points == 0 ? "no sample points" : "";
}

}  // namespace

// Both files sit under the service home directory: the built-in one under extensions, the external
// one under config.
CurveFilePaths defaultCurveFilePaths() {
    const std::string home = serviceHomeDirectory();
    return {home + "/telm_ws/extensions/Welding/simulation_curve_io.json",
            home + "/telm_ws/config/Welding/simulation_curve_io.json"};
}

SimulationCurveIo::SimulationCurveIo() { initConfigurationFiles(defaultCurveFilePaths()); }

SimulationCurveIo::SimulationCurveIo(std::string built_in_path, std::string external_path) {
    initConfigurationFiles({std::move(built_in_path), std::move(external_path)});
}

// Both files are read once, here. The getters below return what these readers hold.
void SimulationCurveIo::initConfigurationFiles(const CurveFilePaths& paths) {
    built_in_workspace_ = paths.built_in;
    external_workspace_ = paths.external;
    built_in_json_config_.setPath(built_in_workspace_);
    built_in_json_config_.readWeldingCurves();
    external_json_config_.setPath(external_workspace_);
    external_json_config_.readWeldingCurves();
    // The operator's file: an unreadable one is kept before any store may replace it.
    external_json_config_.keepUnreadableCopy();
}

// External curves come first in file order, then built-in curves whose names are not used
// externally. External {A} and built-in {A, B} give {A from external, B}.
std::vector<WeldingCurve> SimulationCurveIo::getAllWeldingCurve() const {
    std::vector<WeldingCurve> merged = external_json_config_.getWeldingCurves();
    std::unordered_set<std::string> user_names;
    for (const auto& curve : merged) user_names.insert(curve.welder_name);
    for (auto& curve : built_in_json_config_.getWeldingCurves())
        if (!user_names.count(curve.welder_name)) merged.push_back(std::move(curve));
    return merged;
}

WeldingCurve SimulationCurveIo::readWeldingCurve(const std::string& name) const {
    for (auto& curve : getAllWeldingCurve())
        if (curve.welder_name == name) return curve;
    // When nothing matches, a default curve is returned; callers test its empty welder_name.
    return WeldingCurve{};
}

std::vector<WeldingCurve> SimulationCurveIo::getExternalWeldingCurve() const {
    return external_json_config_.getWeldingCurves();
}

std::vector<WeldingCurve> SimulationCurveIo::getBuiltWeldingCurve() const {
    return built_in_json_config_.getWeldingCurves();
}

std::vector<std::string> SimulationCurveIo::getBuiltWeldingCurveNames() const {
    return built_in_json_config_.getWeldingCurveNames();
}

// Callers always pass the complete edited external list.
bool SimulationCurveIo::storeExternal(const std::vector<WeldingCurve>& curves) {
    return external_json_config_.writeWeldingCurves(curves);
}

// Derives the pieces first, so the stored curve holds data_curves that match its points. Every
// external entry with the same name is replaced. A built-in curve of that name is then hidden by
// the stored copy.
bool SimulationCurveIo::addWeldingCurve(const WeldingCurve& curve) {
    const WeldingCurve derived = calculateCurve(curve);
    const std::string defect = curveDefect(derived);
    if (!defect.empty()) {
        LOG_ERROR("Curve {} not stored: {}", derived.welder_name, defect);
        return false;
    }
    std::vector<WeldingCurve> curves = external_json_config_.getWeldingCurves();
    bool replaced = false;
    for (auto& existing : curves) {
        if (existing.welder_name == derived.welder_name) {
            existing = derived;
            replaced = true;
        }
    }
    if (!replaced) curves.push_back(derived);
    return storeExternal(curves);
}

// Only the first external match is removed. Built-in curves cannot be deleted, and a built-in
// curve with the same name becomes visible again. Returns false when the name is not external.
bool SimulationCurveIo::delWeldingCurve(const std::string& name) {
    std::vector<WeldingCurve> curves = external_json_config_.getWeldingCurves();
    const auto it = std::find_if(curves.begin(), curves.end(),
                                 [&](const WeldingCurve& c) { return c.welder_name == name; });
    if (it == curves.end()) return false;
    curves.erase(it);
    return storeExternal(curves);
}

// Only external curves can be renamed, and only the first one with old_name.
bool SimulationCurveIo::renameWeldingCurve(const std::string& old_name, const std::string& name) {
    std::vector<WeldingCurve> curves = external_json_config_.getWeldingCurves();
    const auto it = std::find_if(curves.begin(), curves.end(),
                                 [&](const WeldingCurve& c) { return c.welder_name == old_name; });
    if (it == curves.end()) return false;
    it->welder_name = name;
    return storeExternal(curves);
}

// Works on a copy. A conversion with fewer than two points keeps the data_curves it came with.
WeldingCurve SimulationCurveIo::calculateCurve(WeldingCurve curve) {
    for (const auto& slot : kConversions) {
        ConversionConfig& conversion = curve.*slot.member;
        calculateLinearSegments(conversion.data_points, conversion.data_curves, slot.input_is_welder_value);
    }
    return curve;
}

// Each adjacent pair of points gives output = k * input + b over the inputs between them. Points
// (0, 0) and (10, 5) give k = 0.5, b = 0 and range 0 to 10. Points need not be sorted, because min
// and max set the range.
void SimulationCurveIo::calculateLinearSegments(const std::vector<WeldingDataPoint>& points,
                                                std::vector<WeldingDataCurve>& pieces, bool input_is_welder_value) {
    // Returns before clearing, so too few points leave the old pieces in place.
    if (points.size() < 2) return;
    const auto input = [&](const WeldingDataPoint& p) { return input_is_welder_value ? p.welder_value : p.machine_value; };
    const auto output = [&](const WeldingDataPoint& p) { return input_is_welder_value ? p.machine_value : p.welder_value; };
    pieces.clear();
    pieces.reserve(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double x0 = input(points[i]), x1 = input(points[i + 1]);
        const double dx = x1 - x0;
        if (std::abs(dx) < kSameInput) continue;
        const double k = (output(points[i + 1]) - output(points[i])) / dx;
        WeldingDataCurve piece;
        piece.k = k;
        piece.b = output(points[i]) - x0 * k;
        piece.value_min = std::min(x0, x1);
        piece.value_max = std::max(x0, x1);
        pieces.push_back(piece);
    }
}
