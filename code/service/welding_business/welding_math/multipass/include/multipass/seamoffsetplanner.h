#pragma once
// What the butt-joint and fillet-joint planners share: settings, the seam
// frame, the segment offset, corner classification, blends, the four corner
// joins and the path driver. The variants supply the point offset, the
// reference point, the frame axes, the fold test and a few log tags.

#include <vector>

#include "multipass/mputils.h"
#include "multipass/multipassplanner.h"

namespace multipass {

class SeamOffsetPlanner : public MultiPassPlanner, public MPUtils {
public:
    enum FoldingDirection { Outward = 0, Inward = 1, Collinear = 2 };
    enum ArcIntersectionType { Intersection = 0, Tangent = 1, NoIntersection = 2 };

    int trySetRefFrame(const std::vector<LineArcSegment>& src, bool h_plane) override;
    int setRefFrame(const RefFrameData& ref_frame_data) override;
    int setBlender(const Blender& blender) override;
    int setAutoPathOptimization(bool enable) override;
    std::vector<LineArcSegment> pathOffset(const std::vector<LineArcSegment>& src,
                                           const Offset& offset) override;
    int reset() override;
    int checkCoplanar(const std::vector<LineArcSegment>& src, double threshold) override;

protected:
    SeamOffsetPlanner() = default;

    // --- seam frame ------------------------------------------------------------
    // Builds ref_frame_ from the reference points and the first seam segment;
    // false when the points are missing or give no frame.
    bool initializeRefVector(const LineArcSegment& seg);
    // Angles of the seam frame whose x axis follows x_vec.
    Vec3D getSeamFrameRpy(const Vec3D& x_vec) const;
    LineArc2D dimReduce(const LineArcSegment& seg) const;
    Pose dimExpand(const Point2D& point, double h) const;

    // --- offsets and corners ---------------------------------------------------
    virtual Pose pointOffset(const Pose& src_pose, const Pose& seam_frame,
                             const Offset& offset) const = 0;
    LineArcSegment segmentOffset(const LineArcSegment& src, const Offset& offset) const;
    bool getIntersection(const LineArcSegment& seg1, const LineArcSegment& seg2,
                         Pose& intersection) const;
    // `seg` with its ends moved to start and end (points of its line or
    // circle, in travel order). An arc keeps its via while the via lies
    // between the new ends; otherwise the via moves to the middle of the part
    // kept, so the arc never turns the long way round.
    LineArcSegment trimmed(const LineArcSegment& seg, const Pose& start, const Pose& end) const;
    ArcIntersectionType getArcOffsetIntersectionType(const LineArcSegment& arc1,
                                                     const LineArcSegment& arc2,
                                                     const Offset& offset) const;

    // --- blends (four pieces: cut seg1, two corner pieces, cut seg2) -----------
    std::vector<LineArcSegment> movepBlend(const LineArcSegment& seg1, const LineArcSegment& seg2,
                                           double blend_radius) const;
    std::vector<LineArcSegment> autoBlend(const LineArcSegment& seg1, const LineArcSegment& seg2,
                                          double blend_radius) const;

    // --- corner joins of two neighbouring source segments ----------------------
    std::vector<LineArcSegment> pathOffsetLineLine(const LineArcSegment& line1,
                                                   const LineArcSegment& line2,
                                                   const Offset& offset) const;
    std::vector<LineArcSegment> pathOffsetLineArc(const LineArcSegment& line,
                                                  const LineArcSegment& arc,
                                                  const Offset& offset) const;
    std::vector<LineArcSegment> pathOffsetArcLine(const LineArcSegment& arc,
                                                  const LineArcSegment& line,
                                                  const Offset& offset) const;
    std::vector<LineArcSegment> pathOffsetArcArc(const LineArcSegment& arc1,
                                                 const LineArcSegment& arc2,
                                                 const Offset& offset) const;

    // --- what the two planners do differently ----------------------------------
    // "PA " for the butt planner, "" for the fillet planner.
    virtual const char* logTag() const = 0;
    // The second reference point derived from the seam start o, the seam point
    // best lying off the start direction d.
    virtual Pose derivedReferencePoint(const Pose& o, const Pose& best, const Vec3D& d,
                                       bool h_plane) const = 0;
    // Frame axes y and z from w = p - o and the start direction x.
    virtual void frameAxes(const Vec3D& w, const Vec3D& x, bool h_plane, Vec3D& y,
                           Vec3D& z) const = 0;
    virtual FoldingDirection foldAtCorner(const LineArcSegment& line1, const LineArcSegment& line2,
                                          const Offset& offset) const = 0;
    // Arc corner class for an offset that shifts the pass off the seam.
    virtual ArcIntersectionType shiftedArcIntersectionType(const LineArcSegment& arc1,
                                                           const LineArcSegment& arc2,
                                                           const Offset& offset) const = 0;
    // May replace the angles of the blend cut points; true when it did.
    virtual bool reorientCutPoints(const LineArcSegment& seg1, const LineArcSegment& seg2,
                                   double s1, double s2, Pose& p1, Pose& p2) const;

    // --- pose helpers of the point offsets --------------------------------------
    // Axis i (0 x, 1 y, 2 z) of a pose's rotation.
    Vec3D axisOf(const Pose& pose, int i) const;
    // frame o rotation o inv(frame) o target: target turned by `rotation`
    // about the axes of `frame`.
    Pose rotatedInFrame(const Pose& frame, const Pose& rotation, const Pose& target) const;
    // The pose's position with the angles of the matrix whose columns are x, y, z.
    Pose withAxes(const Pose& position, const Vec3D& x, const Vec3D& y, const Vec3D& z) const;

    RefFrameData ref_frame_data_;
    Blender blender_;
    Pose ref_frame_{};
    Pose ref_frame_inv_{};
    Vec3D ref_vector_{};
    Offset current_offset_;
    bool auto_optimize_path_ = false;

private:
    struct BlendCuts {
        Pose p1, p2, p1_half, p2_half;
    };
    enum class GapBridge { Blend, CornerArc, Plain };

    BlendCuts blendCuts(const LineArcSegment& seg1, const LineArcSegment& seg2,
                        double blend_radius) const;
    void logBlend(const char* name, const LineArcSegment& seg1, const LineArcSegment& seg2,
                  double blend_radius, const std::vector<LineArcSegment>& pieces) const;
    // How a corner where the offsets leave a gap of d is bridged.
    GapBridge gapBridge(double d) const;
    // The pieces of such a corner: head, then `into` and `out_of` (blended, or
    // as they are), then tail; or with_corner_arc where an arc fits the gap.
    std::vector<LineArcSegment> bridgeGap(double d, const std::vector<LineArcSegment>& head,
                                          const LineArcSegment& into, const LineArcSegment& out_of,
                                          const std::vector<LineArcSegment>& tail,
                                          const std::vector<LineArcSegment>& with_corner_arc) const;
    // Line-arc and arc-line corners where the offsets cross (cut at the
    // crossing, blended) or continue each other (kept); empty otherwise.
    std::vector<LineArcSegment> crossOrContinue(FoldingDirection dir, const LineArcSegment& first,
                                                const LineArcSegment& second) const;
    void logJoinEnd(const char* pair, const char* title,
                    const std::vector<LineArcSegment>& ret) const;
    // Arc around the seam corner from the first offset's end to the start of
    // the piece it leads into, carrying their joint seeds.
    LineArcSegment cornerArc(const LineArcSegment& src_first, const LineArcSegment& first_offset,
                             const Pose& end, const Joint& end_j) const;
    // Pieces where the offsets cross and were cut at the crossing: blended by
    // blender_.type (Auto blends with autoBlend only when auto_keeps_kind).
    std::vector<LineArcSegment> blendCrossing(const LineArcSegment& seg1, const LineArcSegment& seg2,
                                              bool auto_keeps_kind) const;
};

}  // namespace multipass
