#pragma once
// A stand-in for the robot link's inverse kinematics that makes seeding
// visible: the solution is qnear + pose, element by element, so a road point
// solved from the previous one carries the running sum of the poses. Every
// request is recorded; one chosen request can fail.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "common/metatype/meta_instruction.h"
#include "weldingbusiness/robot_kinematics.h"

namespace process_test {

using Six = std::array<double, 6>;

struct SeedRevealingKinematics : weldingbusiness::RobotKinematics {
    struct Request {
        Six qnear{};
        Six pose{};
    };
    std::vector<Request> requests;
    int fail_request = -1;  // index of the request that fails, -1 for none
    int fail_code = -3;
    std::size_t answer_size = 6;

    int ik(const std::vector<double>& qnear, const std::vector<double>& pose,
           std::vector<double>& target_q) override {
        Request r;
        std::copy(qnear.begin(), qnear.end(), r.qnear.begin());
        std::copy(pose.begin(), pose.end(), r.pose.begin());
        requests.push_back(r);
        if (static_cast<int>(requests.size()) - 1 == fail_request) return fail_code;
        target_q.assign(answer_size, 0.0);
        for (std::size_t i = 0; i < answer_size && i < 6; ++i) target_q[i] = r.qnear[i] + r.pose[i];
        return 0;
    }
    std::vector<double> interpolatePose(const std::vector<double>& p1, const std::vector<double>&,
                                        double) override {
        return p1;
    }

    static Six solution(const Six& qnear, const Six& pose) {
        Six q{};
        for (std::size_t i = 0; i < 6; ++i) q[i] = qnear[i] + pose[i];
        return q;
    }
};

// Installs a fresh fake link for the lifetime of the object.
class KinematicsScope {
public:
    KinematicsScope() : fake_(std::make_shared<SeedRevealingKinematics>()) {
        weldingbusiness::setRobotKinematics(fake_);
    }
    ~KinematicsScope() { weldingbusiness::setRobotKinematics(nullptr); }
    SeedRevealingKinematics& operator*() const { return *fake_; }
    SeedRevealingKinematics* operator->() const { return fake_.get(); }

private:
    std::shared_ptr<SeedRevealingKinematics> fake_;
};

inline RoadPointSimple roadPoint(const Six& pose, const Six& q = {}) {
    RoadPointSimple p;
    p.tcp_pose = pose;
    p.q = q;
    return p;
}

// Every road point of the instructions, in order.
inline std::vector<RoadPointSimple> roadPointsOf(const std::vector<MetaInstruction>& instructions) {
    std::vector<RoadPointSimple> points;
    for (const MetaInstruction& ins : instructions)
        points.insert(points.end(), ins.action_.roadpoints.begin(), ins.action_.roadpoints.end());
    return points;
}

// The road points of instruction or action number `i` stand at `poses`.
inline void expectPoses(const std::vector<RoadPointSimple>& points, const std::vector<Six>& poses, std::size_t i) {
    ASSERT_EQ(points.size(), poses.size()) << "number " << i;
    for (std::size_t k = 0; k < poses.size(); ++k) EXPECT_EQ(points[k].tcp_pose, poses[k]) << i << "/" << k;
}

}  // namespace process_test
