#pragma once
// Records shared by the multi-pass planners and their callers. Lengths in
// metres, angles in radians; a pose's rotation is Rz(rz)*Ry(ry)*Rx(rx).

#include <array>

namespace multipass {

using Pose = std::array<double, 6>;   // x, y, z, rx, ry, rz
using Joint = std::array<double, 6>;  // six joint angles
using Point2D = std::array<double, 2>;
using Vec2D = std::array<double, 2>;
using Vec3D = std::array<double, 3>;

enum MPType { PA_BUTT = 0, PB_FILLET = 1 };

enum class BlendType : int { None = 0, Auto = 1, Movep = 2 };

// One line (start -> end) or arc (start -> via -> end) of a seam or a pass.
// The joint fields ride along for the caller; the geometry never reads them.
struct LineArcSegment {
    bool line = true;
    Pose start{};
    Pose end{};
    Pose via{};
    Joint start_j{};
    Joint end_j{};
    Joint via_j{};
};

// Taught points of the seam frame: origin o and a second point p. h_plane
// selects the axis held fixed along the seam (z when true, y when false).
struct RefFrameData {
    bool h_plane = true;
    Pose o{};
    Pose p{};
};

// Offset of one bead in the seam frame: shifts x, y, z and torch tilts a, b.
struct Offset {
    double x = 0;
    double y = 0;
    double z = 0;
    double a = 0;
    double b = 0;
};

struct Blender {
    BlendType type = BlendType::None;
    double blend_radius = 0;
};

// A segment reduced to the seam plane; height is the end point's coordinate
// along the dropped axis.
struct LineArc2D {
    bool line = true;
    Point2D start{};
    Point2D end{};
    Point2D via{};
    double height = 0;
};

// The line a*x + b*y = c.
struct Line2DGeneralForm {
    double a = 0;
    double b = 0;
    double c = 0;
};

// Circle with centre (x0, y0) and radius r.
struct Arc2DStandardForm {
    double x0 = 0;
    double y0 = 0;
    double r = 0;
};

// The circle of an arc segment and the angles it sweeps (each in [0, 2*pi]).
struct ArcDetail {
    LineArcSegment arc;
    Vec3D center{};
    double radius = 0;
    double angle_start_end = 0;
    double angle_start_via = 0;
    double angle_end_via = 0;
};

}  // namespace multipass
