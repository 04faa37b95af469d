#pragma once
// The one entry to the weld-path generators: weaving way points on straight
// and arc seams, back-off points before a stop, evenly spaced seam points, and
// the pieces of a stitch weld. Every operation forwards its arguments
// unchanged to one generator and returns that generator's result.
//
// Stateless: copy freely; any thread may use its own or a shared instance.

#include <array>
#include <utility>
#include <vector>

#include "common/metatype/craft_param.h"
#include "intermittent/intermittentwelding.h"
#include "swing/circularoscillation.h"
#include "swing/linearoscillation.h"

class LineStitchPath {
public:
    using Pose = std::vector<double>;
    using PathResult = std::pair<bool, std::vector<Pose>>;

    // Straight seam weaving; motion_param in the skill's units (mm, mm/s, Hz, rad).
    PathResult getStraightSawtoothSwingPath(const Pose& weave_begin, const Pose& weave_end,
                                            const MotionParam& motion_param) const;
    PathResult getStraightCrescentSwingingPath(const Pose& weave_begin, const Pose& weave_end,
                                               const MotionParam& motion_param) const;
    // Arc seam weaving; lengths in metres, tilt in degrees.
    PathResult getCircularArcSawtoothSwingingPath(Pose start_point, Pose middle_point, Pose end_point,
                                                  double amplitude_inner, double amplitude_outer, double step,
                                                  double angle_input_degrees) const;
    PathResult getCircularMoonSwingingPath(Pose start_point, Pose middle_point, Pose end_point, double amplitude,
                                           double step, double angle_input_degrees, double moon_distance) const;
    std::pair<bool, Pose> getLineRollbackPoint(const Pose& current_point, const Pose& start_point,
                                               const Pose& end_point, const double fallback_distance) const;
    PathResult getArcRollbackPoint(Pose start_point, Pose stop_point, Pose middle_point, Pose end_point,
                                   double back_diatance, int num) const;
    PathResult getLinearIntermittentWeldingPoint(const Pose& weave_begin, const Pose& weave_end,
                                                 const double& spacing) const;
    std::vector<weldpath::LineSegment> getLineSegments(const weldpath::LineSegment& line, double gap,
                                                       double segment_length, int mode) const;
    std::vector<weldpath::ArcSegment> getArcSegments(const weldpath::ArcSegment& arc, double gap,
                                                     double segment_length, int mode, int ori_mode) const;

private:
    weldpath::LinearOscillation liner_;
    weldpath::CircularOscillation circular_;
    weldpath::IntermittentWelding intermittent_welding_;
};
