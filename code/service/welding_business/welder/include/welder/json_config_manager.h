#pragma once
// One curve file "simulation_curve_io.json": a JSON array of curves, kept in
// memory as last read or written. Not thread-safe.

#include "common/metatype/welding_curve.h"

#include <optional>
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
    // curves in memory as they were; a file that is there but does not read
    // is remembered as unreadable. So is a file read only in part (a value of
    // the wrong kind read as a stand-in): its curves are taken as read, with a
    // warning.
    std::vector<WeldingCurve> readWeldingCurves();

    // Keeps the unreadable file of the last read as "<file>.bad" (or
    // "<file>.N.bad" when that name holds another text) and logs where. True
    // when the file is kept or nothing needs keeping.
    bool keepUnreadableCopy();

    // Replaces the file with the list (indent 4, written to a temporary file
    // and renamed, its folder created when missing), then takes the list as
    // the curves in memory. An unreadable file is kept first
    // (keepUnreadableCopy); when it cannot be, nothing is written. On failure
    // logs an error, answers false, and both the file and the memory stay as
    // they were.
    bool writeWeldingCurves(const std::vector<WeldingCurve>& curves);

private:
    std::string config_path_;
    std::vector<WeldingCurve> curves_;
    bool unreadable_ = false;
    std::optional<std::string> unreadable_text_;  // the file's text, when it could be read at all
};
