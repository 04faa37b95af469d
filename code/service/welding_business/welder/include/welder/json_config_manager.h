#pragma once
// One curve file "simulation_curve_io.json": a JSON array of curves, kept in
// memory as last read or written. Not thread-safe.

#include "common/metatype/welding_curve.h"

#include <string>
#include <vector>

class JsonConfigManager {
public:
    void setPath(std::string path) { config_path_ = std::move(path); }
    const std::string& getConfigPath() const { return config_path_; }

    std::vector<WeldingCurve> getWeldingCurves() const { return curves_; }
    void setWeldingCurves(const std::vector<WeldingCurve>& curves) { curves_ = curves; }
    std::vector<std::string> getWeldingCurveNames() const;

    // Reads the file into memory and returns the curves. A missing, unreadable
    // or malformed file logs an error, answers an empty list and leaves the
    // curves in memory as they were.
    std::vector<WeldingCurve> readWeldingCurves();

    // Replaces the file with the list (indent 4, written to a temporary file
    // and renamed, its folder created when missing), then takes the list as
    // the curves in memory. On failure logs an error, answers false, and both
    // the file and the memory stay as they were.
    bool writeWeldingCurves(const std::vector<WeldingCurve>& curves);

private:
    std::string config_path_;
    std::vector<WeldingCurve> curves_;
};
