/*
 * Places the torch in the 3D view by applying pose_trans to the robot's tool offset and a fixed
 * pose. If no robot is given or reading the offset throws, it logs a warning and uses the fixed
 * pose instead.
 */
#include "torch_pose.h"

#include <QDebug>
#include <exception>
#include <stdexcept>

#include "client/welding_log.h"
#include "rigport/robot_proxy.h"
#include "robot_math/pose.h"

namespace welding_machine {

std::vector<double> fixedTorchPose() { return {0, 0, 0, 0, 3.14, -1.57}; }

std::vector<double> torchPose(const telm::pendio::RobotProxyPtr& robot) {
    try {
        // A missing robot takes the same logged fallback path as a failed read.
        if (!robot) throw std::runtime_error("no robot link");
        return telm::robot_math::pose_trans(robot->getRobotConfig()->getTcpOffset(), fixedTorchPose());
    } catch (const std::exception& e) {
        qWarning().noquote() << welding::logLine(QStringLiteral("getTcpOffset failed:%1").arg(QString::fromUtf8(e.what())));
    }
    return fixedTorchPose();
}

}  // namespace welding_machine
