// The robot math is part of the SDK's interface: a program that links only
// orvosdk reaches it, and the internal helpers stay out of the export table.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "robot_math/pose.h"

TEST(SdkRobotMath, PoseAlgebraIsReachableThroughTheSdk) {
    const std::vector<double> from{0.1, 0.2, 0.3, 0.0, 0.0, 0.0};
    const std::vector<double> step{0.1, 0.0, 0.0, 0.0, 0.0, 0.0};
    const auto p = telm::robot_math::pose_trans(from, step);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_NEAR(p[0], 0.2, 1e-12);
}

TEST(SdkRobotMath, InternalFunctionsAreNotExported) {
    void* sdk = dlopen(ORVOSDK_FILE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(sdk, nullptr);
    // Mangled names of functions that stay internal, beside one that is exported.
    EXPECT_EQ(dlsym(sdk, "_ZN4telm10robot_math15poseToHomMatrixERKSt6vectorIdSaIdEE"), nullptr);
    EXPECT_NE(dlsym(sdk, "_ZN4telm10robot_math10pose_transERKSt6vectorIdSaIdEES5_"), nullptr);
    dlclose(sdk);
}
