#pragma once
// A horizontal arc about a fixed centre for the arc weaving tests: positions
// by arc angle from the start, poses whose yaw tells the arc angle.

#include <cmath>

#include "rollback/weld_path_geometry.h"

namespace weldpath::testing_arc {

struct HorizontalArc {
    Point center{0.3, -0.1, 0.2};
    double r = 1.0;
    double start_angle = 0.4;  // of the start, about the centre from base +x
    double sense = 1.0;        // +1 counter-clockwise seen from +z, -1 clockwise

    double baseAngle(double a) const { return start_angle + sense * a; }
    Point at(double a, double radius) const {
        return {center.x + radius * std::cos(baseAngle(a)), center.y + radius * std::sin(baseAngle(a)), center.z};
    }
    Point at(double a) const { return at(a, r); }
    Pose pose(double a, double yaw = 0.0) const {
        const Point p = at(a);
        return {p.x, p.y, p.z, M_PI, 0.0, yaw};
    }
    // Arc angle from the start (in the arc's sense) and radius of a point.
    double angleOf(const Point& p) const {
        double a = sense * (std::atan2(p.y - center.y, p.x - center.x) - start_angle);
        while (a < -1e-9) a += 2 * M_PI;
        return a;
    }
    double radiusOf(const Point& p) const { return std::hypot(p.x - center.x, p.y - center.y); }
};

}  // namespace weldpath::testing_arc
