// Every member of a complete document replaced by values of the wrong kind:
// readers never let an error escape where they promise to contain it, and a
// point whose pose is damaged is never taken silently as a zero pose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "common/metatype/json_parsing.h"
#include "common/metatype/json_text_reader.h"
#include "record_equality.h"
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

// The flow read from its text node by node is the flow read from its value:
// the same record, the same problems and the same error text (held back
// rather than written), whatever member is damaged and in whatever order the
// members come.
TEST(DamagedDocuments, TextReaderReadsEveryDamageAsTheValueReaderDoes) {
    const auto compare = [](const std::string& text, const std::string& what) {
        WeldFlowInfo expected;
        std::string expected_problems;
        const std::string expected_errors = capturedStderr([&] {
            ReadCheck check(ReadCheck::kRefusing);
            from_json(json::parse(text), expected);
            expected_problems = check.found().text();
        });
        weld_json::JsonTextReader in(text, {1000000, 256});
        TextRead<WeldFlowInfo> read;
        EXPECT_EQ(capturedStderr([&] {
                      read = readWeldFlow(in);
                      in.finish();
                  }),
                  "")
            << what;
        EXPECT_TRUE(read.value == expected) << what;
        EXPECT_EQ(read.problems.text(), expected_problems) << what;
        EXPECT_EQ(read.error_text, expected_errors) << what;
    };
    const json good = samples::flowWithEveryKind();
    std::size_t damages = 0;
    forEachDamage(good, [&](const json& damaged, const json::json_pointer& path) {
        ++damages;
        compare(damaged.dump(), path.to_string() + " = " + damaged[path].dump());
    });
    EXPECT_GT(damages, 1000U);
    // Nodes ahead of the name, a name that is not text, nodes that are no list.
    const std::string nodes = good["nodes"].dump();
    const std::string orders[] = {R"({"nodes":)" + nodes + R"(,"name":"late"})", R"({"name":7,"nodes":)" + nodes + "}",
                                  R"({"name":"n","nodes":{}})", R"({"name":"n"})",
                                  R"({"nodes":[{"line_no":"x"}],"extra":[1]})"};
    for (const std::string& text : orders) compare(text, text.substr(0, 40));
    // Nodes of the common shape with every oddity their readers tolerate or note.
    const std::string line = R"("name":"L","node_type":"LineNode","q":[],"tcp_pose":[],"tcp_offset":[])";
    const std::string skill = R"({"motion":{},"welder":{}})";
    const std::string odd_nodes[] = {
        R"({"line_no":1,)" + line + "}",
        R"({"line_no":-3,)" + line + "}",
        R"({"line_no":2.9,)" + line + "}",
        R"({"line_no":1e30,)" + line + "}",
        R"({"line_no":2.0,)" + line + "}",
        R"({"line_no":18446744073709551615,)" + line + "}",
        R"({"line_no":18446744073709551616,)" + line + "}",
        R"({"line_no":-1e39,)" + line + "}",
        R"({"line_no":"1",)" + line + "}",
        R"({"line_no":1,"node_type":"NoSuchKind","name":"x","q":[],"tcp_pose":[1,2,3,4,5,-0.0],"tcp_offset":[]})",
        R"({"line_no":1,)" + line + R"(,"q":[1,2,3,4,5,6]})",
        R"({"line_no":1,)" + line + R"(,"extra":{"a":[1,{"b":null}]},"more":[true]})",
        R"({"line_no":1,)" + line + R"(,"laser_point_ids":[["Laser_Target_Point","T1"],["Laser_Target_Point","T2"],["Nope","C"]]})",
        R"({"line_no":1,)" + line + R"(,"laser_point_ids":[["Laser_Photo_Point","P","extra"]]})",
        R"({"line_no":1,)" + line + R"(,"laser_point_ids":[[1,"P"]]})",
        R"({"line_no":1,)" + line + R"(,"laser_point_ids":[["Common"]]})",
        R"({"line_no":1,)" + line + R"(,"laser_point_ids":{}})",
        R"({"line_no":1,)" + line + R"(,"craft_param":)" + skill + "}",
        R"({"line_no":1,)" + line + R"(,"craft_param":null})",
        R"({"line_no":1,)" + line + R"(,"craft_param":{"uuid":"u","name":"n","motion":{"weave":2.7,"direction":-1,"intermittent_mode":1e12,"is_intermittent_welding":true,"x":[1]},"welder":{"voltage":19,"current":-0.0}}})",
        R"({"line_no":1,)" + line + R"(,"craft_param":{"motion":{"weave":"2"},"welder":{}}})",
        R"({"line_no":1,)" + line + R"(,"craft_param":{"motion":{"weave":1.5},"welder":{"current":"2"}}})",
        R"({"line_no":1,)" + line + R"(,"craft_param":{"motion":{"weave":300},"welder":{"current":"2"}}})",
        R"({"line_no":1,)" + line + R"(,"craft_param":{"motion":{"weave":1.0,"intermittent_mode":2.0},"welder":{}}})",
        R"({"line_no":1,)" + line + R"(,"craft_param":{"motion":{},"welder":{},"motion":{}}})",
        R"({"line_no":1,)" + line + R"(,"craft_param":{"motion":{"angle":1,"angle":2},"welder":{}}})",
        R"({"line_no":1,)" + line + R"(,"craft_param":{"welder":{}}})",
        R"({"line_no":1,)" + line + R"(,"craft_param":{"uuid":5,"motion":{},"welder":{}}})",
        R"({"line_no":1,)" + line + R"(,"craft_param":[]})",
        R"({"line_no":1,)" + line + R"(,"name":"again"})",
        R"({"line_no":1,)" + line + R"(,"laser_param":{"laser_channel":2}})",
        R"({"line_no":1,"name":"no kind","q":[],"tcp_pose":[],"tcp_offset":[]})",
        "[]",
    };
    for (const std::string& node : odd_nodes) compare(R"({"name":"odd","nodes":[)" + node + "]}", node);
    // Read as stored data, the members neither reader keeps are noted alike too.
    ReadCheck stored(ReadCheck::kStoredData);
    for (const std::string& node : odd_nodes) compare(R"({"name":"odd","nodes":[)" + node + "]}", node + " (stored)");
    for (const std::string& text : orders) compare(text, text.substr(0, 40) + " (stored)");
}

TEST(DamagedDocuments, TextReaderLeavesRepeatedMembersToTheLibrary) {
    for (const char* text : {R"({"name":"a","nodes":[],"nodes":[]})", R"({"name":"a","nodes":[],"name":"b"})"}) {
        weld_json::JsonTextReader in(text, {1000000, 256});
        EXPECT_THROW(readWeldFlow(in), weld_json::NotPlainJson) << text;
    }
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
