#pragma once
// Small builders shared by the planner sources.

#include "multipass/multipasstypes.h"

namespace multipass {

// Lengths and determinants below this count as zero.
inline constexpr double kEps = 1e-6;

inline Vec3D plus(const Vec3D& a, const Vec3D& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

inline Vec3D positionOf(const Pose& p) { return {p[0], p[1], p[2]}; }

inline Pose withAngles(const Pose& position, const Vec3D& rpy) {
    return {position[0], position[1], position[2], rpy[0], rpy[1], rpy[2]};
}

inline Pose withAnglesOf(const Pose& position, const Pose& angles) {
    return {position[0], position[1], position[2], angles[3], angles[4], angles[5]};
}

// A line from `from` for `len` metres along the unit direction `dir` (backwards
// for a negative len), with the orientation and joints of `from` at both ends.
inline LineArcSegment tangentLine(const Pose& from, const Vec3D& dir, double len, const Joint& j) {
    LineArcSegment line;
    line.start = from;
    line.end = from;
    for (int i = 0; i < 3; ++i) line.end[i] += dir[i] * len;
    line.start_j = line.end_j = j;
    return line;
}

}  // namespace multipass
