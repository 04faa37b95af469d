#pragma once
// The named conversion curves of the power-source models, from two files of
// the same name: the built-in file that the plug-in's extension directory
// carries (read only) and the user's file (rewritten on every store, delete
// and rename). A user curve hides a built-in curve of the same name.
// Not thread-safe: the service calls it from its event-loop thread.

#include "welder/json_config_manager.h"

#include <string>
#include <vector>

struct CurveFilePaths {
    std::string built_in;
    std::string external;
};

// Below HOME (or "/root" when HOME is not set):
// "/telm_ws/extensions/Welding/simulation_curve_io.json" and
// "/telm_ws/config/Welding/simulation_curve_io.json".
CurveFilePaths defaultCurveFilePaths();

class SimulationCurveIo {
public:
    // Reads both files of the default paths once.
    SimulationCurveIo();
    // Reads both given files once.
    SimulationCurveIo(std::string built_in_path, std::string external_path);

    // The user's curves in their order, then the built-in curves whose names
    // the user's file does not use.
    std::vector<WeldingCurve> getAllWeldingCurve() const;
    // The first merged curve of exactly that name; an empty curve otherwise.
    WeldingCurve readWeldingCurve(const std::string& name) const;

    std::vector<WeldingCurve> getExternalWeldingCurve() const;
    std::vector<WeldingCurve> getBuiltWeldingCurve() const;
    std::vector<std::string> getBuiltWeldingCurveNames() const;

    // Derives the curve's pieces and stores it in the user's file, over every
    // user curve of the same name or else at the end. A curve without sample
    // points, or with a conversion whose points give no piece, is refused.
    bool addWeldingCurve(const WeldingCurve& curve);
    // Removes the first user curve of that name; false when there is none.
    bool delWeldingCurve(const std::string& name);
    // Renames the first user curve of old_name; false when there is none.
    bool renameWeldingCurve(const std::string& old_name, const std::string& name);

    // The curve with the pieces of its four conversions derived from their points.
    static WeldingCurve calculateCurve(WeldingCurve curve);
    // One piece per neighbouring pair of points, in point order; pairs with
    // (nearly) equal inputs give none. Fewer than two points leave the pieces.
    static void calculateLinearSegments(const std::vector<WeldingDataPoint>& points,
                                        std::vector<WeldingDataCurve>& pieces, bool input_is_welder_value);

private:
    void initConfigurationFiles(const CurveFilePaths& paths);
    bool storeExternal(const std::vector<WeldingCurve>& curves);

    std::string built_in_workspace_;
    std::string external_workspace_;
    JsonConfigManager built_in_json_config_;
    JsonConfigManager external_json_config_;
};
