#pragma once
// The service's one holder of its two configuration records. Creating it reads
// no file; read() loads both (the welder record first).

#include "config/robot_other_config.h"
#include "config/welder_config.h"

#include <memory>

class Config {
public:
    // The one instance, created with both records at their defaults on first use.
    static Config* instance();

    // Loads the welder record, then the robot record; a TOML error of the
    // first propagates before the second is read.
    void read();

    std::shared_ptr<WelderConfig> getWelderConfigPtr() const { return welder_config_; }
    std::shared_ptr<RobotOtherConfig> getRobotOtherConfigPtr() const { return robot_other_config_; }

private:
    Config();

    std::shared_ptr<WelderConfig> welder_config_;
    std::shared_ptr<RobotOtherConfig> robot_other_config_;
};
