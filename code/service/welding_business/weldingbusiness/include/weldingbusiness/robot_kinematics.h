#pragma once
// What the instruction generation needs of the robot controller: inverse
// kinematics for the restart's backed-off poses and the controller's pose
// interpolation for the line back-off's orientation. The service's robot link
// is used through RobotKinematicsOf<Robot> unless another link is set (tests
// plug in fakes).

#include <memory>
#include <vector>

namespace weldingbusiness {

class RobotKinematics {
public:
    virtual ~RobotKinematics() = default;

    // Joint positions for `pose` near `qnear`. Returns the controller's code,
    // 0 on success; only then is target_q replaced. May throw when the link
    // to the controller fails.
    virtual int ik(const std::vector<double>& qnear, const std::vector<double>& pose,
                   std::vector<double>& target_q) = 0;

    // The controller's pose between p1 and p2 at ratio alpha. May throw.
    virtual std::vector<double> interpolatePose(const std::vector<double>& p1,
                                                const std::vector<double>& p2, double alpha) = 0;
};

// Adapts any link object with these two members (the service's `Robot`):
//   int ik(const std::vector<double>&, const std::vector<double>&, std::vector<double>&);
//   std::vector<double> interpolatePose(const std::vector<double>&, const std::vector<double>&,
//   double);
template <typename Link>
class RobotKinematicsOf : public RobotKinematics {
public:
    explicit RobotKinematicsOf(Link& link) : link_(link) {}

    int ik(const std::vector<double>& qnear, const std::vector<double>& pose,
           std::vector<double>& target_q) override {
        return link_.ik(qnear, pose, target_q);
    }
    std::vector<double> interpolatePose(const std::vector<double>& p1,
                                        const std::vector<double>& p2, double alpha) override {
        return link_.interpolatePose(p1, p2, alpha);
    }

private:
    Link& link_;
};

// A link that "getWeldSeamInstruction" uses instead of the service's robot
// link (tests, tools). Empty by default. Thread-safe.
void setRobotKinematics(std::shared_ptr<RobotKinematics> link);
std::shared_ptr<RobotKinematics> robotKinematics();

}  // namespace weldingbusiness
