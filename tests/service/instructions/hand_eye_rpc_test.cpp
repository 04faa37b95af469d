// "calibrateHandEye" through the service's request handling: a noiseless
// scene whose sensor-to-tool transform is known, and data it cannot use.

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include "rollback/weld_path_geometry.h"
#include "welding_service/welding_rpc_service.h"

using nlohmann::json;

namespace {

// Sends one JSON-RPC request for calibrateHandEye through HandleRequest2 on a fresh service and
// parses what the reply callback stored; registerInterface is given nullptr. The reply must have
// arrived by the time HandleRequest2 returns, or json::parse would throw on the empty string.
json callHandEye(const json& params) {
    welding_service::WeldingRpcService service;
    service.registerInterface(nullptr);
    std::string reply;
    service.HandleRequest2(
        json({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "calibrateHandEye"}, {"params", params}})
            .dump(),
        [&](const std::string& r) { reply = r; });
    return json::parse(reply);
}

// The sensor sees one fixed target point from six tool poses.
json scene(const Eigen::Affine3d& sensor_to_tool) {
    // Every tool pose below is built so the sensor reading maps onto this one base-frame point.
    const Eigen::Vector3d target(0.6, -0.2, 0.1);
    const Eigen::Vector3d readings[] = {{0.01, 0.02, 0.15},  {-0.02, 0.01, 0.12},
                                        {0.03, -0.01, 0.18}, {0.0, -0.03, 0.14},
                                        {-0.01, 0.0, 0.2},   {0.02, 0.03, 0.11}};
    const Eigen::Vector3d axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                    {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    json poses = json::array(), points = json::array();
    for (int i = 0; i < 6; ++i) {
        Eigen::Affine3d tool = Eigen::Affine3d::Identity();
        // Each pose turns about its own axis by 0.1 + 0.05 * i rad (0.1 to 0.35), composed with a
        // half turn about x, so no two tool orientations are alike.
        tool.linear() = (Eigen::AngleAxisd(0.1 + 0.05 * i, axes[i].normalized()) *
                         Eigen::AngleAxisd(M_PI, Eigen::Vector3d::UnitX()))
                            .toRotationMatrix();
        // Solving tool.linear() * (X * r) + t = target for t makes tool * X * reading land exactly
        // on the target, so the scene has no noise and X should be recovered exactly.
        tool.translation() = target - tool.linear() * (sensor_to_tool * readings[i]);
        poses.push_back(weldpath::from_matrix(tool));
        // Sensor points are sent as six values with a zero orientation part.
        points.push_back({readings[i].x(), readings[i].y(), readings[i].z(), 0, 0, 0});
    }
    return {{"handeye_type", 0},
            {"sensor_type", 3},
            {"fp_in_base", {target.x(), target.y(), target.z()}},
            {"robot_pose_list", poses},
            {"sensor_point_list", points}};
}

}  // namespace

TEST(HandEyeRpc, FindsTheSensorToToolTransform) {
    Eigen::Affine3d x = Eigen::Affine3d::Identity();
    x.linear() = Eigen::AngleAxisd(0.2, Eigen::Vector3d(0, 0, 1)).toRotationMatrix();
    x.translation() = Eigen::Vector3d(0.05, 0.0, 0.1);
    const json reply = callHandEye(scene(x));
    ASSERT_TRUE(reply.contains("result")) << reply.dump();
    const json& result = reply["result"];
    // The result has the shape [success, [pose, residual]]; the pose is compared as the six values
    // weldpath::from_matrix gives for X.
    ASSERT_EQ(result[0], true);
    const auto pose = result[1][0].get<std::vector<double>>();
    const std::vector<double> expected = weldpath::from_matrix(x);
    ASSERT_EQ(pose.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(pose[i], expected[i], 1e-6) << i;
    // A noiseless scene should leave a residual of zero within 1e-6.
    EXPECT_NEAR(result[1][1].get<double>(), 0.0, 1e-6);
}

TEST(HandEyeRpc, AKindItCannotComputeIsAFailedCalibration) {
    json params = scene(Eigen::Affine3d::Identity());
    params["handeye_type"] = 1;
    // An unsupported handeye_type is still a normal result rather than an RPC error: false, an
    // empty pose and 0.0.
    EXPECT_EQ(callHandEye(params)["result"], json::parse("[false, [[], 0.0]]"));
}
