#pragma once
// The arc set-up and weave sample shared by the arc weaving patterns.

#include <array>
#include <optional>
#include <vector>

#include "rollback/weld_path_geometry.h"
#include "swing/circularoscillation.h"

namespace weldpath::arc_weave {

struct ArcFrame {
    Point center;
    double radius = 0.0;
    std::array<double, 3> normal{};  // plane normal, not normalised
    Point normal_point;
    Matrix T;                        // arc-plane frame, angle from the start towards the end
    double tilt_degrees = 0.0;       // the caller's tilt, sign adjusted to the arc
    double sweep = 0.0;              // swept angle of the arc
};

// Checks the poses (start and end six values, middle at least three) and
// the three positions (a finite circle), then builds the frame.
std::optional<ArcFrame> setUp(const CircularOscillation& co, const Pose& start_point, const Pose& middle_point,
                              const Pose& end_point, double angle_input_degrees);

// A step, dwell and amplitudes we can weave with: finite, step positive,
// nothing negative, and no more samples than a path may hold.
bool isUsableWeave(const ArcFrame& arc, double step, double wait_step, double amplitude_inner,
                   double amplitude_outer);

// Side point of the weave at the circle point q: `amplitude` away from q,
// towards the centre (inner) or away from it, leaving the arc plane at the
// tilt that x encodes.
Point sidePoint(const Point& q, const Point& center, const Point& normal, double x, double amplitude, bool inner);

// Positions with the orientations of fractions i / N between start and end;
// nothing when an interpolation fails.
std::optional<std::vector<Pose>> orientAlong(const std::vector<Point>& points, const Pose& start_point,
                                             const Pose& end_point);

// How far a crescent's middle point is pushed from its chord midpoint: a
// share of the step (an angle, as the callers pass it), at most 0.9 amplitude.
double crescentDepth(double step, double moon_distance, double amplitude);
Point moveTowards(const CircularOscillation& co, const Point& from, const Point& target, double length);

Pose withOrientation(const Point& p, const Pose& oriented);

}  // namespace weldpath::arc_weave
