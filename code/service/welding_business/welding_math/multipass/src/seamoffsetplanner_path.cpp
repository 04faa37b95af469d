// The path of one pass: offset the seam pair by pair and splice the corners.
#include <algorithm>

#include "logger/logger.h"
#include "multipass/seamoffsetplanner.h"

namespace multipass {

namespace {
constexpr const char* kRule = "[Multipass]==========================================";
}

std::vector<LineArcSegment> SeamOffsetPlanner::pathOffset(const std::vector<LineArcSegment>& src,
                                                          const Offset& offset) {
    LOG_DEBUG("{}", kRule);
    LOG_DEBUG("[Multipass]============= {}pathOffset begin ===========", logTag());
    LOG_DEBUG("[Multipass]offset: {}", offset2str(offset));
    LOG_DEBUG("{}", kRule);
    LOG_DEBUG("[Multipass]pathOffset source segments({}):\n{}\n  offset:{}", src.size(),
              segs2str(src), offset2str(offset));

    if (!isInitialized(ref_vector_)) {
        // The frame is built once per configuration and serves every later pass.
        if (src.empty() || !initializeRefVector(src[0])) {
            LOG_ERROR("[Multipass]init ref_vector failed");
            return {};
        }
        LOG_DEBUG("[Multipass]init ref_vector success. ref_vector:{} ref_frame:{}",
                  vec3d2str(ref_vector_), pose2str(ref_frame_));
    }
    current_offset_ = offset;

    if (src.empty()) return {};
    if (src.size() == 1) {
        const LineArcSegment seg = segmentOffset(src[0], offset);
        LOG_DEBUG("[Multipass]pathOffset only one segmens. after offset: {}", seg2str(seg));
        return {seg};
    }

    std::vector<LineArcSegment> ret;
    // A corner adds at most six pieces; the hint stays modest for huge seams.
    ret.reserve(std::min<std::size_t>(6 * src.size(), 1u << 16));
    for (std::size_t i = 1; i < src.size(); ++i) {
        LOG_DEBUG("[Multipass]ready to calculate seg{} and seg{}:", i - 1, i);
        const LineArcSegment &seg1 = src[i - 1], &seg2 = src[i];
        std::vector<LineArcSegment> segs;
        if (seg1.line)
            segs = seg2.line ? pathOffsetLineLine(seg1, seg2, offset)
                             : pathOffsetLineArc(seg1, seg2, offset);
        else
            segs = seg2.line ? pathOffsetArcLine(seg1, seg2, offset)
                             : pathOffsetArcArc(seg1, seg2, offset);
        // The first piece ends seg1's offset at this corner: it moves the end of
        // the piece the previous corner left for seg1.
        for (std::size_t k = 0; k < segs.size(); ++k) {
            if (k == 0 && !ret.empty())
                ret.back() = trimmed(ret.back(), ret.back().start, segs[0].end);
            else
                ret.push_back(segs[k]);
        }
    }
    LOG_DEBUG("[Multipass]pathOffset result, {} segs: \n{}", ret.size(), segs2str(ret));
    LOG_DEBUG("{}", kRule);
    LOG_DEBUG("[Multipass]============== pathOffset end ============");
    LOG_DEBUG("{}", kRule);
    return ret;
}

}  // namespace multipass
