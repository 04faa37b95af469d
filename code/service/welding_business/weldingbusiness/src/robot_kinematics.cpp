/*
 * Holds one process-wide robot kinematics link behind a mutex. Setting it replaces the link, and
 * reading it returns a shared_ptr copy that keeps that link alive even if it is replaced later.
 */
#include "weldingbusiness/robot_kinematics.h"

#include <mutex>

namespace weldingbusiness {

namespace {

std::mutex link_mutex;
std::shared_ptr<RobotKinematics> link_in_use;

}  // namespace

void setRobotKinematics(std::shared_ptr<RobotKinematics> link) {
    std::lock_guard<std::mutex> lock(link_mutex);
    link_in_use = std::move(link);
}

std::shared_ptr<RobotKinematics> robotKinematics() {
    std::lock_guard<std::mutex> lock(link_mutex);
    return link_in_use;
}

}  // namespace weldingbusiness
