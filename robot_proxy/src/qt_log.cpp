/*
 * Routes SDK log lines into Qt's logging and keeps the SDK's file and line. Levels 0 to 3 map to
 * fatal through info; any other level maps to debug.
 */
#include "qt_log.h"

namespace telm::orvo_sdk {

void forwardSdkLog(int level, const char* file, int line, const std::string& message) {
    const QMessageLogger logger(file, line, nullptr);
    const char* text = message.c_str();
    switch (level) {
        case 0:
            // Passing the text through "%s" keeps percent signs in it from being read as format
            // directives.
            logger.fatal("%s", text);
            break;
        case 1:
            logger.critical("%s", text);
            break;
        case 2:
            logger.warning("%s", text);
            break;
        case 3:
            logger.info("%s", text);
            break;
        default:
            logger.debug("%s", text);
            break;
    }
}

}  // namespace telm::orvo_sdk
