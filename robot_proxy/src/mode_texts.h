#pragma once
// The text forms of the mode enums that robot messages carry: the enum's
// name, a dot and the enumerator's name ("RobotModeType.Running"); values
// outside the table read "<enum>.Unkown".

#include <QString>
#include <optional>

#include "orvo/api_types.h"

namespace telm::orvo_sdk {

QString modeText(common_interface::RobotModeType mode);
QString modeText(common_interface::SafetyModeType mode);
QString modeText(common_interface::OperationalModeType mode);

// The mode whose text form is `text`, if any.
std::optional<common_interface::RobotModeType> robotModeOf(const QString& text);
std::optional<common_interface::SafetyModeType> safetyModeOf(const QString& text);
std::optional<common_interface::OperationalModeType> operationalModeOf(const QString& text);

}  // namespace telm::orvo_sdk
