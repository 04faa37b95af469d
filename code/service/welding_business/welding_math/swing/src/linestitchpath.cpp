/*
 * LineStitchPath plans weld paths by handing each request to one of three members: liner_ for
 * straight seams, circular_ for arcs through three poses, and intermittent_welding_ for cutting a
 * line or arc into stitch segments. It keeps no state of its own, and every method is const. The
 * weave methods unpack a MotionParam into the positional arguments the straight-seam planner
 * takes. The arc methods take their poses by value and move them on.
 */
#include "swing/linestitchpath.h"

// The MotionParam fields go in the planner's positional order: angle, welding_speed, frequency,
// hold_distance, amplitude, then direction as an int. They are all doubles apart from direction,
// so a reordering would still compile but would change the path.
LineStitchPath::PathResult LineStitchPath::getStraightSawtoothSwingPath(const Pose& weave_begin, const Pose& weave_end,
                                                                        const MotionParam& m) const {
    return liner_.obtainSawtoothOscillationWaypoints(weave_begin, weave_end, m.angle, m.welding_speed, m.frequency,
                                                     m.hold_distance, m.amplitude, static_cast<int>(m.direction));
}

// The arguments are the same and in the same order as the sawtooth call; only the liner_ routine
// that builds the waypoints differs.
LineStitchPath::PathResult LineStitchPath::getStraightCrescentSwingingPath(const Pose& weave_begin,
                                                                           const Pose& weave_end,
                                                                           const MotionParam& m) const {
    return liner_.obtainSwingWaypointCrescentMoon(weave_begin, weave_end, m.angle, m.welding_speed, m.frequency,
                                                  m.hold_distance, m.amplitude, static_cast<int>(m.direction));
}

// Two amplitudes are passed, one for the inner side of the arc and one for the outer. step and the
// angle in degrees go through unchanged.
LineStitchPath::PathResult LineStitchPath::getCircularArcSawtoothSwingingPath(
    Pose start_point, Pose middle_point, Pose end_point, double amplitude_inner, double amplitude_outer, double step,
    double angle_input_degrees) const {
    return circular_.getCircularArcSawtoothSwingingWaypoints(std::move(start_point), std::move(middle_point),
                                                             std::move(end_point), amplitude_inner, amplitude_outer,
                                                             step, angle_input_degrees);
}

// The crescent weave on an arc takes a single amplitude plus moon_distance, where the arc sawtooth
// takes separate inner and outer amplitudes.
LineStitchPath::PathResult LineStitchPath::getCircularMoonSwingingPath(Pose start_point, Pose middle_point,
                                                                       Pose end_point, double amplitude, double step,
                                                                       double angle_input_degrees,
                                                                       double moon_distance) const {
    return circular_.getArcCrescentMoonSwingWaypointsPoints(std::move(start_point), std::move(middle_point),
                                                            std::move(end_point), amplitude, step,
                                                            angle_input_degrees, moon_distance);
}

// The bool of the returned pair is what getFallbackPoint checks for success before it uses the
// pose.
std::pair<bool, LineStitchPath::Pose> LineStitchPath::getLineRollbackPoint(const Pose& current_point,
                                                                           const Pose& start_point,
                                                                           const Pose& end_point,
                                                                           const double fallback_distance) const {
    return liner_.getLineRollbackPoint(current_point, start_point, end_point, fallback_distance);
}

// The order of the arguments matters: the stop point comes second, between the arc's start and its
// middle point. num is forwarded unchanged.
LineStitchPath::PathResult LineStitchPath::getArcRollbackPoint(Pose start_point, Pose stop_point, Pose middle_point,
                                                               Pose end_point, double back_diatance, int num) const {
    return circular_.getArcRollbackPoint(std::move(start_point), std::move(stop_point), std::move(middle_point),
                                         std::move(end_point), back_diatance, num);
}

LineStitchPath::PathResult LineStitchPath::getLinearIntermittentWeldingPoint(const Pose& weave_begin,
                                                                             const Pose& weave_end,
                                                                             const double& spacing) const {
    return liner_.getLinearIntermittentWeldingPoint(weave_begin, weave_end, spacing);
}

// gap, segment_length and mode reach intermittent_welding_ unchanged, and its segment list is
// returned as it is.
std::vector<weldpath::LineSegment> LineStitchPath::getLineSegments(const weldpath::LineSegment& line, double gap,
                                                                   double segment_length, int mode) const {
    return intermittent_welding_.getLineSegments(line, gap, segment_length, mode);
}

// The arc variant takes ori_mode as well; the line variant has no such parameter.
std::vector<weldpath::ArcSegment> LineStitchPath::getArcSegments(const weldpath::ArcSegment& arc, double gap,
                                                                 double segment_length, int mode,
                                                                 int ori_mode) const {
    return intermittent_welding_.getArcSegments(arc, gap, segment_length, mode, ori_mode);
}
