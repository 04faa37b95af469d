// Every member of a complete document replaced by values of the wrong kind:
// readers never let an error escape where they promise to contain it, and a
// point whose pose is damaged is never taken silently as a zero pose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "common/metatype/json_parsing.h"
#include "sample_records.h"
#include "stderr_capture.h"

namespace {

using nlohmann::json;

const json kWrongValues[] = {nullptr, "x", json::object(), true};

// Calls visit(document with one value replaced, path of that value) for
// every value below the root and every wrong value.
void forEachDamage(const json& root,
                   const std::function<void(const json&, const json::json_pointer&)>& visit) {
    const json flat = root.flatten();
    std::vector<json::json_pointer> paths;
    for (auto it = flat.begin(); it != flat.end(); ++it) {
        // Every leaf and every container above it, once each.
        json::json_pointer p(it.key());
        while (!p.empty()) {
            if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
            p = p.parent_pointer();
        }
    }
    for (const auto& path : paths) {
        for (const json& wrong : kWrongValues) {
            json damaged = root;
            damaged[path] = wrong;
            visit(damaged, path);
        }
    }
}

bool isStoredPose(const json::json_pointer& path) {
    const std::string s = path.to_string();
    if (s.rfind("/laser_points_db/", 0) != 0) return false;
    for (const char* key : {"/tcp_pose", "/q", "/tcp"}) {
        const auto at = s.find(key);
        if (at != std::string::npos) {
            const std::string rest = s.substr(at + std::strlen(key));
            return rest.empty() || (rest.size() == 2 && rest[1] >= '0' && rest[1] <= '5');
        }
    }
    return false;
}

TEST(DamagedDocuments, FlowReaderContainsEveryDamage) {
    const json good = samples::flowWithEveryKind();
    std::size_t poses = 0;
    testing::internal::CaptureStderr();
    forEachDamage(good, [&](const json& damaged, const json::json_pointer& path) {
        WeldFlowInfo flow;
        ReadCheck check;
        EXPECT_NO_THROW(from_json(damaged, flow)) << path.to_string();
        if (isStoredPose(path)) {
            ++poses;
            EXPECT_FALSE(check.ok()) << path.to_string() << " " << damaged[path].dump();
        }
    });
    testing::internal::GetCapturedStderr();
    EXPECT_GT(poses, 0U);
}

TEST(DamagedDocuments, ReplyReaderThrowsOnlyTheLibrarysErrors) {
    WeldSeamInstructions reply;
    reply.first.emplace_back(std::vector<MetaInstructionType>{Robot_MoveLine}, samples::action());
    reply.second["T1"] = samples::point("T1");
    testing::internal::CaptureStderr();
    forEachDamage(json(reply), [&](const json& damaged, const json::json_pointer& path) {
        try {
            (void)damaged.get<WeldSeamInstructions>();
        } catch (const json::exception&) {
            // A reply whose outer shape is wrong is refused by the library.
        } catch (const std::exception& e) {
            ADD_FAILURE() << path.to_string() << ": " << e.what();
        }
    });
    testing::internal::GetCapturedStderr();
}

TEST(DamagedDocuments, CurveAndEventReadersNeverThrow) {
    testing::internal::CaptureStderr();
    forEachDamage(json(samples::curve()), [&](const json& damaged, const json::json_pointer& path) {
        WeldingCurve c;
        EXPECT_NO_THROW(from_json(damaged, c)) << path.to_string();
    });
    forEachDamage(json(ProgramEvent{Line, 5, "u", 1}),
                  [&](const json& damaged, const json::json_pointer& path) {
                      ProgramEvent e;
                      EXPECT_NO_THROW(from_json(damaged, e)) << path.to_string();
                  });
    forEachDamage(json(StopParameters{3, 0.1, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}),
                  [&](const json& damaged, const json::json_pointer& path) {
                      StopParameters s;
                      ReadCheck check;
                      EXPECT_NO_THROW(from_json(damaged, s)) << path.to_string();
                      // A restart point never goes unreported with a pose that is not six values.
                      if (s.line_number >= 0 && (s.tcp_pose.size() != 6 || s.q.size() != 6)) {
                          EXPECT_FALSE(check.ok()) << path.to_string();
                      }
                  });
    testing::internal::GetCapturedStderr();
}

}  // namespace
