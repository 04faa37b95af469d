#pragma once
// Cuts one straight or arc seam segment into consecutive pieces that are
// alternately welded and passed over with the arc off (stitch welding). Every
// piece carries full poses: positions on the line or circle, orientations
// interpolated along the segment.
//
// Stateless: any thread may use a shared instance. Two diagnostics go to
// standard output ("can not find angle", "invalid ori mode <n>").

#include <array>
#include <vector>

#include "intermittent/segments.h"

namespace weldpath {

class IntermittentWelding {
public:
    using FixedPose = std::array<double, 6>;

    // gap: length of an arc-off piece; segment_length: of a welded piece (m,
    // along the seam). mode 0 centres the welded pieces, mode 1 starts with
    // one (see layStitchPieces). Empty on any failure.
    std::vector<LineSegment> getLineSegments(const LineSegment& line, double gap, double segment_length,
                                             int mode) const;
    // ori_mode: 0 keeps the start orientation, 1 interpolates start -> end,
    // 2 interpolates start -> via -> end.
    std::vector<ArcSegment> getArcSegments(const ArcSegment& arc, double gap, double segment_length, int mode,
                                           int ori_mode) const;
    // radius * swept angle, or 0 when the three positions give no circle.
    double getArcLength(const ArcSegment& arc) const;
    bool getArcDetail(const ArcSegment& arc, ArcDetail& detail) const;
    // Pose at fraction s (0 to 1) of the way along the arc / line.
    bool getPointOnArc(const ArcSegment& arc, double s, int ori_mode, FixedPose& pose) const;
    bool getPointOnLine(const LineSegment& line, double s, FixedPose& pose) const;
};

}  // namespace weldpath
