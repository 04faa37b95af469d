#pragma once
// A multi-pass planner whose answers a test chooses: it records every call
// and, unless told otherwise, answers pathOffset with the seam shifted by the
// offset's y along the base y axis (joints kept).

#include <string>
#include <vector>

#include "multipass/multipassplanner.h"

namespace process_test {

struct ScriptedPlanner : multipass::MultiPassPlanner {
    std::vector<std::string> calls;
    std::vector<std::vector<multipass::LineArcSegment>> offered;  // seams handed to pathOffset
    std::vector<std::vector<multipass::LineArcSegment>> framed;   // seams handed to trySetRefFrame
    multipass::RefFrameData frame;
    multipass::Blender blender;
    bool auto_optimisation = false;
    std::string failing;  // the call that answers -1 (pathOffset: nothing)

    int trySetRefFrame(const std::vector<multipass::LineArcSegment>& src, bool) override {
        framed.push_back(src);
        return answer("trySetRefFrame", src.empty() ? -1 : 0);
    }
    int setRefFrame(const multipass::RefFrameData& data) override {
        frame = data;
        return answer("setRefFrame", 0);
    }
    int setBlender(const multipass::Blender& b) override {
        blender = b;
        return answer("setBlender", 0);
    }
    int setAutoPathOptimization(bool enable) override {
        auto_optimisation = enable;
        return answer("setAutoPathOptimization", 0);
    }
    std::vector<multipass::LineArcSegment> pathOffset(const std::vector<multipass::LineArcSegment>& src,
                                                      const multipass::Offset& offset) override {
        offered.push_back(src);
        if (answer("pathOffset", 0) != 0) return {};
        std::vector<multipass::LineArcSegment> shifted = src;
        for (auto& s : shifted)
            for (auto* pose : {&s.start, &s.via, &s.end}) (*pose)[1] += offset.y;
        return shifted;
    }
    int reset() override { return answer("reset", 0); }
    int checkCoplanar(const std::vector<multipass::LineArcSegment>&, double) override { return 0; }

private:
    int answer(const std::string& call, int result) {
        calls.push_back(call);
        return call == failing ? -1 : result;
    }
};

}  // namespace process_test
