#pragma once
// Butt-joint planner: shifts each point by the offset along the seam frame
// axes and tilts the torch about the seam frame's x and y axes.

#include "multipass/seamoffsetplanner.h"

namespace multipass {

class PAMultiPassPlanner : public SeamOffsetPlanner {
public:
    PAMultiPassPlanner();

protected:
    Pose pointOffset(const Pose& src_pose, const Pose& seam_frame,
                     const Offset& offset) const override;
    // Outward or Inward from the seam's turn about the reference vector and the
    // side of the shift; Collinear where the lines continue each other.
    FoldingDirection getLineFoldingDirection(const LineArcSegment& line1,
                                             const LineArcSegment& line2,
                                             const Offset& offset) const;

    const char* logTag() const override { return "PA "; }
    Pose derivedReferencePoint(const Pose& o, const Pose& best, const Vec3D& d,
                               bool h_plane) const override;
    void frameAxes(const Vec3D& w, const Vec3D& x, bool h_plane, Vec3D& y,
                   Vec3D& z) const override;
    FoldingDirection foldAtCorner(const LineArcSegment& line1, const LineArcSegment& line2,
                                  const Offset& offset) const override;
    ArcIntersectionType shiftedArcIntersectionType(const LineArcSegment& arc1,
                                                   const LineArcSegment& arc2,
                                                   const Offset& offset) const override;
};

}  // namespace multipass
