#pragma once
// The multi-pass planner interface and the factory that creates a planner by
// joint kind. A planner is used by one thread at a time.

#include <memory>
#include <vector>

#include "multipass/multipasstypes.h"

namespace multipass {

class MultiPassPlanner {
public:
    virtual ~MultiPassPlanner() = default;

    // Derives the seam frame's reference points from the seam itself; 0 on
    // success, -1 (state unchanged) when the seam has no point off its start line.
    virtual int trySetRefFrame(const std::vector<LineArcSegment>& src, bool h_plane) = 0;
    // Stores taught reference points; the frame is rebuilt by the next pathOffset.
    virtual int setRefFrame(const RefFrameData& ref_frame_data) = 0;
    virtual int setBlender(const Blender& blender) = 0;
    virtual int setAutoPathOptimization(bool enable) = 0;
    // The path of one pass: every segment offset by `offset` and rejoined.
    // Empty when the seam frame cannot be built or nothing could be joined.
    virtual std::vector<LineArcSegment> pathOffset(const std::vector<LineArcSegment>& src,
                                                   const Offset& offset) = 0;
    virtual int reset() = 0;
    // 0 when every segment point lies within `threshold` of one plane.
    virtual int checkCoplanar(const std::vector<LineArcSegment>& src, double threshold) = 0;
};

using MultiPassPlannerPtr = std::shared_ptr<MultiPassPlanner>;

}  // namespace multipass

// PA_BUTT gives a butt-joint planner, PB_FILLET a fillet-joint planner, any
// other value an empty pointer. Exported unmangled for the service's loaders.
extern "C" multipass::MultiPassPlannerPtr creatMultipassPlanner(multipass::MPType type);
