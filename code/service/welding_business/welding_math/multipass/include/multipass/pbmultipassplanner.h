#pragma once
// Fillet-joint planner: a positive shift points against the torch axis; the
// torch is tilted about the seam axis and about the axis across torch and seam.

#include "multipass/seamoffsetplanner.h"

namespace multipass {

class PBMultiPassPlanner : public SeamOffsetPlanner {
public:
    PBMultiPassPlanner();

protected:
    Pose pointOffset(const Pose& src_pose, const Pose& seam_frame,
                     const Offset& offset) const override;
    // Outward when the torch at the corner points into the turn, Inward
    // otherwise, Collinear for lines that do not turn.
    FoldingDirection getLineFoldingDirection(const LineArcSegment& line1,
                                             const LineArcSegment& line2) const;
    // Kept for callers of the blend family; no blend type selects it.
    std::vector<LineArcSegment> arcBlend(const LineArcSegment& seg1, const LineArcSegment& seg2,
                                         double blend_radius) const;

    const char* logTag() const override { return ""; }
    Pose derivedReferencePoint(const Pose& o, const Pose& best, const Vec3D& d,
                               bool h_plane) const override;
    void frameAxes(const Vec3D& w, const Vec3D& x, bool h_plane, Vec3D& y,
                   Vec3D& z) const override;
    FoldingDirection foldAtCorner(const LineArcSegment& line1, const LineArcSegment& line2,
                                  const Offset& offset) const override;
    ArcIntersectionType shiftedArcIntersectionType(const LineArcSegment& arc1,
                                                   const LineArcSegment& arc2,
                                                   const Offset& offset) const override;
    bool reorientCutPoints(const LineArcSegment& seg1, const LineArcSegment& seg2, double s1,
                           double s2, Pose& p1, Pose& p2) const override;
};

}  // namespace multipass
