/*
 * Solves joint positions for welding road points through the process-wide robot kinematics link.
 * solveJoints turns the six-value arrays into vectors, asks the link for joints near a seed pose
 * and copies them into q only on success. ik and calculateIk wrap it for a single road point, and
 * ArcSegment2Action solves the three poses of an arc. Failure gives the controller's nonzero code,
 * or -1 when there is no link or the answer has the wrong length.
 */
#include "welding_process/road_point_ik.h"

#include <vector>

#include "weldingbusiness/robot_kinematics.h"

namespace weldingprocess {

int solveJoints(const SixValues& qnear, const SixValues& pose, SixValues& q) {
    const auto link = weldingbusiness::robotKinematics();
    // With no link set there is nothing to solve with, so -1 is returned and q is left as it was.
    if (!link) return -1;
    std::vector<double> solution;
    const int status = link->ik({qnear.begin(), qnear.end()}, {pose.begin(), pose.end()}, solution);
    if (status != 0) return status;
    // A solution whose length differs from q's would overrun or only partly fill q in the copy
    // below, so it counts as a failure.
    if (solution.size() != q.size()) return -1;
    std::copy(solution.begin(), solution.end(), q.begin());
    return 0;
}

int ik(SixValues qref, RoadPointSimple& point) { return solveJoints(qref, point.tcp_pose, point.q); }

std::pair<RoadPointSimple, int> calculateIk(const SixValues& tcp_pose, const SixValues& tcp_offset,
                                            const SixValues& q) {
    RoadPointSimple point;
    const int status = solveJoints(q, tcp_pose, point.q);
    // On failure a default point is returned rather than a half-filled one.
    if (status != 0) return {RoadPointSimple(), status};
    point.tcp_pose = tcp_pose;
    point.tcp_offset = tcp_offset;
    return {point, status};
}

bool ArcSegment2Action(const weldpath::ArcSegment& arc_segment, Action& action) {
    // The seed is the joints of the action's last road point, so an action without road points
    // cannot be solved.
    if (action.roadpoints.empty()) return false;
    const SixValues qref = action.roadpoints.back().q;
    std::vector<RoadPointSimple> points;
    for (const SixValues* pose : {&arc_segment.start, &arc_segment.via, &arc_segment.end}) {
        RoadPointSimple point;
        point.tcp_pose = *pose;
        // All three poses share the same seed rather than chaining; one failure returns before the
        // action is touched.
        if (ik(qref, point) != 0) return false;
        points.push_back(point);
    }
    // The road points become start, via and end only once all three are solved.
    action.roadpoints = std::move(points);
    return true;
}

}  // namespace weldingprocess
