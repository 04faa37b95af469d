// Corner blends: both segments are cut at the blend radius from the corner and
// the corner is left to the robot's blending between the two cut points.
#include "logger/logger.h"
#include "multipass/seamoffsetplanner.h"
#include "segmentbuild.h"

namespace multipass {

namespace {

// Fraction of a segment of length len that the blend radius takes, in [0, 1];
// 0 for a segment without length or a radius that is not a number.
double blendFraction(double blend_radius, double len) {
    if (!(len > 0.0)) return 0.0;
    // E.g. radius 0.005 on a 0.02 segment gives 0.25, a radius of 0.05 gives 1 (the whole
    // segment), and a negative radius gives 0.
    const double s = blend_radius / len;
    if (!(s > 0.0)) return 0.0;
    return s > 1.0 ? 1.0 : s;
}

// Straight corner piece whose two ends both take the joint value j of the corner it touches.
LineArcSegment cornerLine(const Pose& start, const Pose& end, const Joint& j) {
    LineArcSegment line;
    line.start = start;
    line.end = end;
    line.start_j = line.end_j = j;
    return line;
}

LineArcSegment cornerArcPiece(const Pose& start, const Pose& via, const Pose& end, const Joint& j) {
    LineArcSegment arc;
    arc.line = false;
    arc.start = start;
    arc.via = via;
    arc.end = end;
    arc.start_j = arc.via_j = arc.end_j = j;
    return arc;
}

}  // namespace

// Default hook: cut points keep the orientations interpolated along their segments, and the half
// points are left as interpolated.
bool SeamOffsetPlanner::reorientCutPoints(const LineArcSegment&, const LineArcSegment&, double,
                                          double, Pose&, Pose&) const {
    return false;
}

SeamOffsetPlanner::BlendCuts SeamOffsetPlanner::blendCuts(const LineArcSegment& seg1,
                                                          const LineArcSegment& seg2,
                                                          double blend_radius) const {
    const double len1 = length(seg1), len2 = length(seg2);
    // s1 counts back from seg1's end and s2 forward from seg2's start. For example, seg1 of 0.04
    // with radius 0.01 puts p1 at fraction 0.75 and p1_half at 0.875.
    const double s1 = blendFraction(blend_radius, len1), s2 = blendFraction(blend_radius, len2);
    // A segment without length (or an arc without a circle) has no point to
    // interpolate: its cut points are its corner point.
    const auto along = [&](const LineArcSegment& seg, double len, double s, const Pose& corner) {
        return len > 0.0 ? interpolation(seg, s) : corner;
    };
    BlendCuts cuts;
    cuts.p1 = along(seg1, len1, 1 - s1, seg1.end);
    cuts.p2 = along(seg2, len2, s2, seg2.start);
    cuts.p1_half = along(seg1, len1, 1 - s1 / 2, seg1.end);
    cuts.p2_half = along(seg2, len2, s2 / 2, seg2.start);
    if (reorientCutPoints(seg1, seg2, s1, s2, cuts.p1, cuts.p2)) {
        // After re-orientation the half points keep their positions but take the orientation
        // midway between the cut point and the corner pose.
        cuts.p1_half = withAnglesOf(cuts.p1_half, interpolation(cuts.p1, seg1.end, 0.5));
        cuts.p2_half = withAnglesOf(cuts.p2_half, interpolation(cuts.p2, seg2.start, 0.5));
    }
    return cuts;
}

std::vector<LineArcSegment> SeamOffsetPlanner::movepBlend(const LineArcSegment& seg1,
                                                          const LineArcSegment& seg2,
                                                          double blend_radius) const {
    const BlendCuts cuts = blendCuts(seg1, seg2, blend_radius);
    // Four pieces: seg1 up to p1, straight lines from p1 to seg1's end and from seg2's start to
    // p2, then seg2 from p2. The corner pieces are lines even for arcs.
    std::vector<LineArcSegment> pieces{trimmed(seg1, seg1.start, cuts.p1),
                                       cornerLine(cuts.p1, seg1.end, seg1.end_j),
                                       cornerLine(seg2.start, cuts.p2, seg2.start_j),
                                       trimmed(seg2, cuts.p2, seg2.end)};
    logBlend("movepBlend", seg1, seg2, blend_radius, pieces);
    return pieces;
}

std::vector<LineArcSegment> SeamOffsetPlanner::autoBlend(const LineArcSegment& seg1,
                                                         const LineArcSegment& seg2,
                                                         double blend_radius) const {
    const BlendCuts cuts = blendCuts(seg1, seg2, blend_radius);
    // Unlike movepBlend, an arc's corner piece stays an arc through its half point (p1, p1_half,
    // seg1's end), so it keeps to the original circle.
    std::vector<LineArcSegment> pieces{
        trimmed(seg1, seg1.start, cuts.p1),
        seg1.line ? cornerLine(cuts.p1, seg1.end, seg1.end_j)
                  : cornerArcPiece(cuts.p1, cuts.p1_half, seg1.end, seg1.end_j),
        seg2.line ? cornerLine(seg2.start, cuts.p2, seg2.start_j)
                  : cornerArcPiece(seg2.start, cuts.p2_half, cuts.p2, seg2.start_j),
        trimmed(seg2, cuts.p2, seg2.end)};
    logBlend("autoBlend", seg1, seg2, blend_radius, pieces);
    return pieces;
}

// Debug trace of one blend: both inputs, the radius, and each returned piece on its own line.
void SeamOffsetPlanner::logBlend(const char* name, const LineArcSegment& seg1,
                                 const LineArcSegment& seg2, double blend_radius,
                                 const std::vector<LineArcSegment>& pieces) const {
    LOG_DEBUG("[Multipass]{}{} details:\n  seg1:[{}]\n  seg2:[{}]\n  blend_radius:{:.6f}\n  ret: {} "
              "segs\n{}",
              logTag(), name, seg2str(seg1), seg2str(seg2), blend_radius, pieces.size(),
              segs2str(pieces));
}

}  // namespace multipass
