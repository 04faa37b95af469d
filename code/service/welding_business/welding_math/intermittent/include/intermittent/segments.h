#pragma once
// Straight and arc seam pieces of a stitch weld. Poses are x, y, z (m), roll,
// pitch, yaw (rad), rotation Rz(yaw)*Ry(pitch)*Rx(roll).

#include <array>

namespace weldpath {

struct LineSegment {
    std::array<double, 6> start{};
    std::array<double, 6> end{};
    bool on = false;  // welded (arc on), or passed with the arc off
};

struct ArcSegment {
    std::array<double, 6> start{};
    std::array<double, 6> via{};  // a pose on the arc between start and end
    std::array<double, 6> end{};
    bool on = false;
};

// Circle geometry of an arc segment.
struct ArcDetail {
    ArcSegment arc;
    std::array<double, 3> center{};
    double radius = 0.0;
    double angle_start_end = 0.0;  // swept angle, 0 to 2 pi
    double angle_start_via = 0.0;
    double angle_end_via = 0.0;  // from via to end
};

}  // namespace weldpath
