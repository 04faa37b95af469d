#include "welder/abstract_welder.h"

#include "home_directory.h"
#include "logger/logger.h"

AbstractWelder::AbstractWelder(const WelderType& type)
    : workspace_(welderHomeDirectory() + "/telm_ws/extensions/Welding/"), type_(type) {
    LOG_INFO("[Welding services]Workspace is: {}", workspace_);
}
