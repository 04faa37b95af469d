// The four corner joins. Each offsets its two source segments, classifies the
// corner and connects the offsets by the case table of its kind pair.
#include "logger/logger.h"
#include "multipass/seamoffsetplanner.h"
#include "segmentbuild.h"

namespace multipass {

namespace {

const char* foldingText(int dir) {
    static constexpr const char* names[] = {"Outward", "Inward", "Collinear"};
    return dir >= 0 && dir < 3 ? names[dir] : "Undefine";
}

const char* arcTypeText(int type) {
    static constexpr const char* names[] = {"Intersection", "Tangent", "NoIntersection"};
    return type >= 0 && type < 3 ? names[type] : "Undefine";
}

using Segments = std::vector<LineArcSegment>;

Segments concat(Segments head, const Segments& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace

// Chooses how an outward gap is bridged. Movep always blends. Auto blends only when the blend
// radius exceeds the gap d: with a radius of 0.005, a gap of 0.003 blends and a gap of 0.01 takes
// a corner arc. Any other blend type joins with plain pieces.
SeamOffsetPlanner::GapBridge SeamOffsetPlanner::gapBridge(double d) const {
    switch (blender_.type) {
        case BlendType::Movep: return GapBridge::Blend;
        // A radius reaching past the gap cannot fit an arc: blend instead.
        case BlendType::Auto: return blender_.blend_radius > d ? GapBridge::Blend : GapBridge::CornerArc;
        default: return GapBridge::Plain;
    }
}

// Blend and Plain splice head, the bridge and tail. Blend replaces into and out_of with
// movepBlend's output. CornerArc returns with_corner_arc as it is, ignoring head, tail, into and
// out_of, so callers must build that list with their own head and tail.
Segments SeamOffsetPlanner::bridgeGap(double d, const Segments& head, const LineArcSegment& into,
                                      const LineArcSegment& out_of, const Segments& tail,
                                      const Segments& with_corner_arc) const {
    switch (gapBridge(d)) {
        case GapBridge::Blend:
            return concat(concat(head, movepBlend(into, out_of, blender_.blend_radius)), tail);
        case GapBridge::CornerArc: return with_corner_arc;
        default: return concat(concat(head, {into, out_of}), tail);
    }
}

// Inward with a crossing trims both segments to the crossing and blends them, letting Auto keep
// segment kinds. Collinear passes both through untouched. Outward, or Inward without a crossing,
// gives an empty list, and pathOffset then adds nothing for this corner.
Segments SeamOffsetPlanner::crossOrContinue(FoldingDirection dir, const LineArcSegment& first,
                                            const LineArcSegment& second) const {
    Pose p{};
    if (dir == Inward && getIntersection(first, second, p)) {
        LOG_DEBUG("[Multipass]intersection:{}", pose2str(p));
        return blendCrossing(trimmed(first, first.start, p), trimmed(second, p, second.end), true);
    }
    if (dir == Collinear) return {first, second};
    return {};
}

void SeamOffsetPlanner::logJoinEnd(const char* pair, const char* title, const Segments& ret) const {
    LOG_DEBUG("[Multipass]{} get {} segs\n{}", pair, ret.size(), segs2str(ret));
    LOG_DEBUG("[Multipass]----------------- {} end ---------------", title);
}

// With Auto, auto_keeps_kind picks autoBlend, and false falls back to movepBlend. Types other than
// Movep and Auto return the two pieces unblended.
Segments SeamOffsetPlanner::blendCrossing(const LineArcSegment& seg1, const LineArcSegment& seg2,
                                          bool auto_keeps_kind) const {
    const double r = blender_.blend_radius;
    switch (blender_.type) {
        case BlendType::Movep: return movepBlend(seg1, seg2, r);
        case BlendType::Auto:
            return auto_keeps_kind ? autoBlend(seg1, seg2, r) : movepBlend(seg1, seg2, r);
        default: return {seg1, seg2};
    }
}

// Joint seeds come from three places: the start from the first offset's end, the via from the
// source corner, and the end from the caller.
LineArcSegment SeamOffsetPlanner::cornerArc(const LineArcSegment& src_first,
                                            const LineArcSegment& first_offset, const Pose& end,
                                            const Joint& end_j) const {
    LineArcSegment arc = getArcSegment(src_first.end, first_offset.end, end);
    arc.start_j = first_offset.end_j;
    arc.via_j = src_first.end_j;
    arc.end_j = end_j;
    return arc;
}

Segments SeamOffsetPlanner::pathOffsetLineLine(const LineArcSegment& line1,
                                               const LineArcSegment& line2,
                                               const Offset& offset) const {
    // Returns an empty list unless both segments are lines, so a mis-dispatched pair contributes
    // nothing.
    if (!line1.line || !line2.line) return {};
    LOG_DEBUG("[Multipass]----------------- Line-Line begin --------------- \n  line1:{}\n  "
              "line2:{}\n  offset:{}",
              seg2str(line1), seg2str(line2), offset2str(offset));
    LineArcSegment o1 = segmentOffset(line1, offset), o2 = segmentOffset(line2, offset);
    LOG_DEBUG("[Multipass]\n  line1_offset:{}\n  line2_offset:{}", seg2str(o1), seg2str(o2));
    // The fold is judged on the source lines with the offset, not on the offset lines.
    const FoldingDirection dir = foldAtCorner(line1, line2, offset);
    LOG_DEBUG("[Multipass]FoldingDirection = {}", foldingText(dir));

    // An Outward or Inward fold whose offsets do not intersect leaves ret empty.
    Segments ret;
    Pose p{};
    if ((dir == Outward || dir == Inward) && getIntersection(o1, o2, p)) {
        LOG_DEBUG("[Multipass]intersection:{}", pose2str(p));
        // d is how far the plain bridge extends o1 past its end: if o1 stops 3 mm short of p, d is
        // 0.003.
        const double d = distance(p, o1.end);
        LineArcSegment t1 = o1, t2 = o2;
        t1.end = p;
        t2.start = p;
        // The Inward crossing passes false, so even Auto uses movepBlend here. The corner-arc
        // variant keeps o1 and o2 untrimmed and joins them by an arc through the source corner.
        ret = dir == Inward ? blendCrossing(t1, t2, false)
                            : bridgeGap(d, {}, t1, t2, {},
                                        {o1, cornerArc(line1, o1, o2.start, o2.start_j), o2});
    } else if (dir == Collinear) {
        // Merging is for a straight run: a seam that doubles back keeps both.
        const Vec3D d1 = vecSub(positionOf(line1.end), positionOf(line1.start));
        const Vec3D d2 = vecSub(positionOf(line2.end), positionOf(line2.start));
        // A positive dot product of the source directions means both lines run the same way. For
        // d1 = (1,0,0) and d2 = (-1,0,0) it is -1, so both offsets are kept.
        if (auto_optimize_path_ && d1[0] * d2[0] + d1[1] * d2[1] + d1[2] * d2[2] > 0.0) {
            LineArcSegment merged;
            merged.start = o1.start;
            merged.end = o2.end;
            merged.start_j = o1.start_j;
            merged.end_j = o2.end_j;
            ret = {merged};
        } else {
            ret = {o1, o2};
        }
    }
    logJoinEnd("line-line", "Line-Line", ret);
    return ret;
}

Segments SeamOffsetPlanner::pathOffsetLineArc(const LineArcSegment& line, const LineArcSegment& arc,
                                              const Offset& offset) const {
    if (!line.line || arc.line) return {};
    LOG_DEBUG("[Multipass]----------------- Line-Arc begin --------------- \n  line:{}\n  arc:{}\n  "
              "offset:{}",
              seg2str(line), seg2str(arc), offset2str(offset));
    // A 1 m line leaving the arc start along its start tangent stands in for the arc when the
    // corner is classified and bridged.
    const LineArcSegment tangent = tangentLine(arc.start, getArcTangent(arc)[0], 1.0, arc.start_j);
    LineArcSegment lo = segmentOffset(line, offset), ao = segmentOffset(arc, offset);
    LineArcSegment to = segmentOffset(tangent, offset);
    LOG_DEBUG("[Multipass]\n  line_offset:{}\n  arc_offset:{}\n  tangent_line_offset:{}",
              seg2str(lo), seg2str(ao), seg2str(to));
    const FoldingDirection dir = foldAtCorner(line, tangent, offset);
    LOG_DEBUG("[Multipass]FoldingDirection = {}", foldingText(dir));

    Segments ret;
    Pose p{};
    // Only an Outward fold is bridged. The offset tangent is cut to run from p to the offset arc's
    // start, and the offset arc follows as the tail. Every other case intersects the offset line
    // with the offset arc directly.
    if (dir == Outward && getIntersection(lo, to, p)) {
        LOG_DEBUG("[Multipass]intersection:{}", pose2str(p));
        const double d = distance(p, lo.end);
        // The offset line runs to p, the offset tangent from p to the offset arc.
        LineArcSegment bridged_line = lo, bridge = to;
        bridged_line.end = p;
        bridge.start = p;
        bridge.end = ao.start;
        // A corner arc leads into the offset arc and carries its joint seed.
        ret = bridgeGap(d, {}, bridged_line, bridge, {ao},
                        {lo, cornerArc(line, lo, ao.start, ao.start_j), ao});
    } else {
        ret = crossOrContinue(dir, lo, ao);
    }
    logJoinEnd("line-arc", "Line-Arc", ret);
    return ret;
}

Segments SeamOffsetPlanner::pathOffsetArcLine(const LineArcSegment& arc, const LineArcSegment& line,
                                              const Offset& offset) const {
    if (arc.line || !line.line) return {};
    LOG_DEBUG("[Multipass]----------------- Arc-Line begin --------------- \n  arc:{}\n  line:{}\n  "
              "offset:{}",
              seg2str(arc), seg2str(line), offset2str(offset));
    // The corner is judged against the tangent run one metre back from the
    // arc's end. The bridge is the offset of the tangent in travel direction:
    // the same line for a shift taken against the torch, but a shift taken
    // along the travel frame would put the backward tangent's offset on the
    // far side of the seam.
    const Vec3D end_tangent = getArcTangent(arc)[2];
    // foldAtCorner receives the line first and the backward tangent second, so the corner is
    // classified from the line's side.
    const LineArcSegment tangent = tangentLine(arc.end, end_tangent, -1.0, arc.end_j);
    LineArcSegment ao = segmentOffset(arc, offset), lo = segmentOffset(line, offset);
    LineArcSegment to = segmentOffset(tangentLine(arc.end, end_tangent, 1.0, arc.end_j), offset);
    LOG_DEBUG("[Multipass]\n  arc_offset:{}\n  line_offset:{}\n  tangent_line_offset:{}",
              seg2str(ao), seg2str(lo), seg2str(to));
    const FoldingDirection dir = foldAtCorner(line, tangent, offset);
    LOG_DEBUG("[Multipass]FoldingDirection = {}", foldingText(dir));

    Segments ret;
    Pose p{};
    // The offset line now starts at p. The travel-direction tangent offset is reversed to run from
    // the offset arc's end to p, forming the bridge, and the gap is that bridge's length.
    if (dir == Outward && getIntersection(lo, to, p)) {
        LOG_DEBUG("[Multipass]intersection:{}", pose2str(p));
        lo.start = p;
        to.start = ao.end;
        to.end = p;
        ret = bridgeGap(distance(p, ao.end), {}, ao, to, {lo},
                        {ao, cornerArc(arc, ao, lo.start, lo.start_j), lo});
    } else {
        ret = crossOrContinue(dir, ao, lo);
    }
    logJoinEnd("arc-line", "Arc-Line", ret);
    return ret;
}

Segments SeamOffsetPlanner::pathOffsetArcArc(const LineArcSegment& arc1, const LineArcSegment& arc2,
                                             const Offset& offset) const {
    if (arc1.line || arc2.line) return {};
    LOG_DEBUG("[Multipass]----------------- Arc-Arc begin --------------- \n  arc1:{}\n  arc2:{}\n  "
              "offset:{}",
              seg2str(arc1), seg2str(arc2), offset2str(offset));
    LineArcSegment a1 = segmentOffset(arc1, offset), a2 = segmentOffset(arc2, offset);
    LOG_DEBUG("[Multipass]\n  arc1_offset:{}\n  arc2_offset:{}", seg2str(a1), seg2str(a2));
    // The case is chosen from the source arcs and the offset, not from the offset arcs already
    // built.
    const ArcIntersectionType type = getArcOffsetIntersectionType(arc1, arc2, offset);
    LOG_DEBUG("[Multipass]ArcIntersectionType = {}", arcTypeText(type));

    Pose p{};
    switch (type) {
        case Intersection:
            // A classified crossing whose offsets yield no intersection point gives an empty list.
            if (!getIntersection(a1, a2, p)) return {};
            LOG_DEBUG("[Multipass]intersection:{}", pose2str(p));
            return blendCrossing(trimmed(a1, a1.start, p), trimmed(a2, p, a2.end), true);
        case Tangent: return {a1, a2};
        case NoIntersection: {
            // t1 runs 1 m forward from a1's end. t2 runs 1 m backward from a2's start and is then
            // swapped so it heads into a2. Their meeting point p becomes the corner of the plain
            // or blended bridge between the two offset arcs.
            LineArcSegment t1 = tangentLine(a1.end, getArcTangent(a1)[2], 1.0, a1.end_j);
            LineArcSegment t2 = tangentLine(a2.start, getArcTangent(a2)[0], -1.0, a2.start_j);
            std::swap(t2.start, t2.end);
            LOG_DEBUG("[Multipass]arc1_offset_tangent_line: {}", seg2str(t1));
            LOG_DEBUG("[Multipass]arc2_offset_tangent_line: {}", seg2str(t2));
            if (!getIntersection(t1, t2, p)) return {};
            LOG_DEBUG("[Multipass]intersection:{}", pose2str(p));
            t1.end = p;
            t2.start = p;
            return bridgeGap(distance(p, a1.end), {a1}, t1, t2, {a2},
                             {a1, cornerArc(arc1, a1, a2.start, a2.start_j), a2});
        }
    }
    // Reached only when type is none of the three handled values.
    return {};
}

}  // namespace multipass
