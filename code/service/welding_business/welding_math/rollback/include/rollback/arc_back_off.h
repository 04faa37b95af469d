#pragma once
// Where a weld that stopped on an arc is taken up again: the arc points a
// given length back along the arc from the stop. The restart back-off and the
// arc weaving code sample the same points and differ only in how they orient
// them.

#include <vector>

#include "rollback/weld_path_geometry.h"

namespace weldpath {

struct ArcBackOffSamples {
    Circle circle;
    double angle_p1_p2 = 0.0;  // swept angle from the arc start to its via point
    double angle_p2_p3 = 0.0;  // from the via point to the end
    double stop_angle = 0.0;   // arc angle of the stop, measured from the start
    // back_distance > 0: the back-off point and up to num - 1 points towards
    // the stop (stop excluded). back_distance == 0: the stop and the point
    // halfway between it and the arc's end.
    std::vector<Point> points;
};

// False (nothing sampled) when the three arc positions give no finite circle.
// The stop is projected into the arc plane first; the back-off never reaches
// before the arc's start.
bool sampleArcBackOff(const Point& p1, const Point& p2, const Point& p3, Point stop, double back_distance,
                      int num, ArcBackOffSamples& out);

// Arc angle of point p measured from p1 through p2 (unsigned angles: a point
// before p1 counts as if it lay after it).
double arcAngleFromStart(const Point& p1, const Point& p2, const Point& center, double angle_p1_p2,
                         const Point& p);

}  // namespace weldpath
