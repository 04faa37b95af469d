// Settings and the seam frame of both planners.
#include <cmath>

#include "logger/logger.h"
#include "multipass/seamoffsetplanner.h"
#include "segmentbuild.h"

namespace multipass {

namespace {

const char* boolText(bool b) { return b ? "true" : "false"; }

const char* blendTypeText(BlendType t) {
    switch (t) {
        case BlendType::Auto: return "Auto";
        case BlendType::Movep: return "Movep";
        default: return "None";
    }
}


}  // namespace

// Clears ref_frame_ and ref_vector_, so getSeamFrameRpy returns zeros until initializeRefVector
// succeeds for the new data.
int SeamOffsetPlanner::setRefFrame(const RefFrameData& ref_frame_data) {
    ref_frame_data_ = ref_frame_data;
    ref_frame_ = Pose{};
    ref_vector_ = Vec3D{};
    LOG_INFO("[Multipass]{}setRefFrame. h_plane:{}, o:{}, p:{}", logTag(),
             boolText(ref_frame_data.h_plane), pose2str(ref_frame_data.o),
             pose2str(ref_frame_data.p));
    return 0;
}

// Returns the planner state to its defaults; auto_optimize_path_ is not among the fields reset.
int SeamOffsetPlanner::reset() {
    ref_frame_data_ = RefFrameData{};
    blender_ = Blender{};
    ref_frame_ = Pose{};
    ref_frame_inv_ = Pose{};
    ref_vector_ = Vec3D{};
    current_offset_ = Offset{};
    LOG_INFO("[Multipass]{}reset", logTag());
    return 0;
}

int SeamOffsetPlanner::setBlender(const Blender& blender) {
    blender_ = blender;
    LOG_INFO("[Multipass]{}setBlender. type: {}, blend_radius: {:.6f}", logTag(),
             blendTypeText(blender.type), blender.blend_radius);
    return 0;
}

int SeamOffsetPlanner::setAutoPathOptimization(bool enable) {
    auto_optimize_path_ = enable;
    LOG_INFO("[Multipass]{}setAutoPathOptimization: {}", logTag(), boolText(enable));
    return 0;
}

int SeamOffsetPlanner::checkCoplanar(const std::vector<LineArcSegment>& src, double threshold) {
    return MPUtils::checkCoplanar(src, threshold);
}

// Derives reference data from the seam. o is the first segment's start, and d is its starting
// direction: the chord of a line or the start tangent of an arc. A single line offers no point off
// d and is rejected.
int SeamOffsetPlanner::trySetRefFrame(const std::vector<LineArcSegment>& src, bool h_plane) {
    if (src.empty()) {
        LOG_ERROR("[Multipass]trySetRefFrame failed, src empty");
        return -1;
    }
    if (src.size() == 1 && src[0].line) {
        LOG_ERROR("[Multipass]trySetRefFrame failed, one line segment");
        return -1;
    }
    const LineArcSegment& first = src[0];
    const Vec3D d = first.line ? vecSub(positionOf(first.end), positionOf(first.start))
                               : getArcTangent(first)[0];
    const Pose& o = first.start;

    // The seam point whose direction from o is nearest to perpendicular to d.
    double best_dev = M_PI / 2;
    const Pose* best = nullptr;
    const auto consider = [&](const Pose& p) {
        // Points within 0.001 of o have no usable direction and are skipped. dev is the distance
        // of the angle to d from a right angle; e.g. a point at 80° from d gives 10°.
        if (distance(p, o) < 0.001) return;
        const double dev = std::fabs(angleBetweenVecs(d, vecSub(positionOf(p), positionOf(o))) - M_PI / 2);
        if (dev < best_dev) {
            best_dev = dev;
            best = &p;
        }
    };
    for (const LineArcSegment& seg : src) {
        consider(seg.start);
        if (!seg.line) consider(seg.via);
        consider(seg.end);
    }
    // Fails unless some point is at least 0.01745 rad (about one degree) off the line of d. For
    // example, a best point at 0.5° from d gives dev = 89.5° and fails.
    if (!best || !(std::fabs(best_dev - M_PI / 2) > 0.01745)) {
        LOG_ERROR("[Multipass]{}generateRefFrame failed", logTag());
        return -1;
    }
    RefFrameData data;
    data.h_plane = h_plane;
    data.o = o;
    // PA moves 0.1 from o across d, while PB uses the best point as is.
    data.p = derivedReferencePoint(o, *best, d, h_plane);
    LOG_DEBUG("[Multipass]{}generateRefFrame succ", logTag());
    setRefFrame(data);
    return 0;
}

bool SeamOffsetPlanner::initializeRefVector(const LineArcSegment& seg) {
    // Needs both o and p set, where an all-zero pose counts as unset; w runs from o to p and
    // frameAxes completes y and z. ref_frame_ is o's position with the orientation of x, y and z,
    // and its inverse feeds dimReduce.
    if (!isInitialized(ref_frame_data_.o) || !isInitialized(ref_frame_data_.p)) return false;
    const Vec3D w = vecSub(positionOf(ref_frame_data_.p), positionOf(ref_frame_data_.o));
    const Vec3D x = seg.line ? vecSub(positionOf(seg.end), positionOf(seg.start))
                             : getArcTangent(seg)[0];
    // p on the seam's start line (or a seam starting with no direction) spans
    // no plane: report it instead of building a frame of NaN angles.
    const double scale = norm(w) * norm(x);
    // The test asks |w × x| > 1e-9·|w||x|, that is, the sine of their angle must be above 1e-9.
    if (!(scale > 0.0) || !(norm(vecCross(w, x)) > 1e-9 * scale)) return false;
    Vec3D y, z;
    frameAxes(w, x, ref_frame_data_.h_plane, y, z);
    ref_vector_ = ref_frame_data_.h_plane ? z : y;
    const Vec3D rpy = noa2Rpy(x, y, z);
    ref_frame_ = {ref_frame_data_.o[0], ref_frame_data_.o[1], ref_frame_data_.o[2],
                  rpy[0], rpy[1], rpy[2]};
    ref_frame_inv_ = poseInv(ref_frame_);
    return true;
}

Vec3D SeamOffsetPlanner::getSeamFrameRpy(const Vec3D& x_vec) const {
    // Seam frame at a point with tangent x_vec: ref_vector_ is its z axis in a horizontal frame
    // and its y axis otherwise. It returns zeros until initializeRefVector has succeeded.
    if (!isInitialized(ref_vector_)) return {0, 0, 0};
    const Vec3D& r = ref_vector_;
    if (ref_frame_data_.h_plane) return noa2Rpy(x_vec, vecCross(r, x_vec), r);
    return noa2Rpy(x_vec, r, vecCross(x_vec, r));
}

LineArc2D SeamOffsetPlanner::dimReduce(const LineArcSegment& seg) const {
    // Points go into ref_frame_ through ref_frame_inv_. height is the end's out-of-plane
    // coordinate, the value dimExpand takes as h to lift plane points back.
    const Pose S = poseTrans(seg.start, ref_frame_inv_);
    const Pose E = poseTrans(seg.end, ref_frame_inv_);
    const Pose V = poseTrans(seg.via, ref_frame_inv_);
    // In-plane coordinates: x and y in a horizontal frame, x and z otherwise.
    const int second = ref_frame_data_.h_plane ? 1 : 2;
    const int dropped = ref_frame_data_.h_plane ? 2 : 1;
    LineArc2D ret;
    ret.line = seg.line;
    ret.start = {S[0], S[second]};
    ret.end = {E[0], E[second]};
    ret.via = {V[0], V[second]};
    ret.height = E[dropped];
    return ret;
}

Pose SeamOffsetPlanner::dimExpand(const Point2D& point, double h) const {
    const Pose in_frame = ref_frame_data_.h_plane ? Pose{point[0], point[1], h, 0, 0, 0}
                                                  : Pose{point[0], h, point[1], 0, 0, 0};
    return poseTrans(in_frame, ref_frame_);
}

}  // namespace multipass
