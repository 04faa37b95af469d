#include "config/config.h"

Config::Config()
    : welder_config_(std::make_shared<WelderConfig>()),
      robot_other_config_(std::make_shared<RobotOtherConfig>()) {}

Config* Config::instance() {
    // Never destroyed: drivers may still ask for it while the process ends.
    static Config* const s_instance = new Config();
    return s_instance;
}

void Config::read() {
    welder_config_->read();
    robot_other_config_->read();
}
