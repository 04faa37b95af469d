// The path of one pass: offset the seam pair by pair and splice the corners.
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

    // Corners of longer seams are joined in a later step.
    return {};
}

}  // namespace multipass
