#pragma once
// Restart back-off: where a weld that stopped in the middle of a seam starts
// again, a given distance back along the taught line or arc.

#include <functional>
#include <utility>
#include <vector>

#include "rollback/weld_path_geometry.h"

namespace weldpath {

class rollback {
public:
    // The robot controller's pose interpolation (p1, p2, alpha) -> pose; the
    // line back-off takes its orientation from it. It may throw.
    using PoseInterpolator = std::function<Pose(const Pose&, const Pose&, double)>;
    using Result = std::pair<bool, std::vector<Pose>>;

    // Without a controller interpolation a line back-off that needs one fails.
    rollback() = default;
    explicit rollback(PoseInterpolator controller_interpolation);
    ~rollback() = default;

    // points: (stop, start, end) for a line, (stop, start, middle, end) for an
    // arc. back_distance in metres, >= 0; num > 0 poses wanted on an arc.
    // Line: (true, [pose]); arc: (true, up to num poses; at most one when
    // back_distance is 0); invalid input or any failure: (false, empty).
    Result getRollbackPoints(const std::vector<Pose>& points, double back_distance, int num) const;

private:
    std::pair<bool, Pose> getLineRollbackPoint(const Pose& stop_point, const Pose& start_point,
                                               const Pose& end_point, double back_distance) const;
    Result getArcRollbackPoint(const Pose& stop_point, const Pose& start_point, const Pose& middle_point,
                               const Pose& end_point, double back_distance, int num) const;
    void backPointsAddPosture(const std::vector<Point>& points, const Point& P1, const Point& P2,
                              const Circle& circle, const Pose& start_point, const Pose& middle_point,
                              const Pose& end_point, Result& result, double angle_radians_p1_p2,
                              double angle_radians_p2_p3, bool is_back_distance_zero) const;

    PoseInterpolator controller_interpolation_;
};

}  // namespace weldpath

// The service names the back-off class without a namespace.
using weldpath::rollback;
