/*
 * Maps the robot, safety and operational mode enums to and from their text forms, with one table
 * per enum. Each ModeTable pairs enumerators with names under a shared prefix. text() and parse()
 * both scan the pairs in order and build prefix plus name for each, so one table edit changes both
 * directions at once. The public functions only forward to the three tables.
 */
#include "mode_texts.h"

#include <utility>
#include <vector>

namespace telm::orvo_sdk {
namespace {

using namespace common_interface;

// Lookups are linear scans over the pairs. The first pair that matches wins in either direction.
template <class E>
struct ModeTable {
    const char* prefix;
    std::vector<std::pair<E, const char*>> names;

    QString text(E mode) const {
        for (const auto& [value, name] : names) {
            if (value == mode) return QString(prefix) + name;
        }
        // A value missing from names still gets its prefix: an unlisted RobotModeType reads
        // "RobotModeType.Unkown". parse never maps that text back, since no pair carries the name.
        return QString(prefix) + "Unkown";
    }
    // Matching is exact and case-sensitive against the full prefixed form. "RobotModeType.Running"
    // gives Running; "Running" alone gives nullopt.
    std::optional<E> parse(const QString& text) const {
        for (const auto& [value, name] : names) {
            if (text == QString(prefix) + name) return value;
        }
        return std::nullopt;
    }
};

// Names must stay unique within a table, or parse returns only the first enumerator listed with a
// shared name.
const ModeTable<RobotModeType> kRobotModes{"RobotModeType.",
                                           {{RobotModeType::NoController, "NoController"},
                                            {RobotModeType::Disconnected, "Disconnected"},
                                            {RobotModeType::ConfirmSafety, "ConfirmSafety"},
                                            {RobotModeType::Booting, "Booting"},
                                            {RobotModeType::PowerOff, "PowerOff"},
                                            {RobotModeType::PowerOn, "PowerOn"},
                                            {RobotModeType::Idle, "Idle"},
                                            {RobotModeType::BrakeReleasing, "BrakeReleasing"},
                                            {RobotModeType::BackDrive, "BackDrive"},
                                            {RobotModeType::Running, "Running"},
                                            {RobotModeType::Maintaince, "Maintaince"},
                                            {RobotModeType::Error, "Error"},
                                            {RobotModeType::PowerOffing, "PowerOffing"}}};

const ModeTable<SafetyModeType> kSafetyModes{
    "SafetyModeType.",
    {{SafetyModeType::Undefined, "Undefined"},
     {SafetyModeType::Normal, "Normal"},
     {SafetyModeType::ReducedMode, "ReducedMode"},
     {SafetyModeType::Recovery, "Recovery"},
     {SafetyModeType::Violation, "Violation"},
     {SafetyModeType::ProtectiveStop, "ProtectiveStop"},
     {SafetyModeType::SafeguardStop, "SafeguardStop"},
     {SafetyModeType::SystemEmergencyStop, "SystemEmergencyStop"},
     {SafetyModeType::RobotEmergencyStop, "RobotEmergencyStop"},
     {SafetyModeType::Fault, "Fault"}}};

const ModeTable<OperationalModeType> kOperationalModes{
    "OperationalModeType.",
    {{OperationalModeType::Disabled, "Disabled"},
     {OperationalModeType::Automatic, "Automatic"},
     {OperationalModeType::Manual, "Manual"}}};

}  // namespace

QString modeText(RobotModeType mode) { return kRobotModes.text(mode); }
QString modeText(SafetyModeType mode) { return kSafetyModes.text(mode); }
QString modeText(OperationalModeType mode) { return kOperationalModes.text(mode); }
std::optional<RobotModeType> robotModeOf(const QString& text) { return kRobotModes.parse(text); }
std::optional<SafetyModeType> safetyModeOf(const QString& text) { return kSafetyModes.parse(text); }
std::optional<OperationalModeType> operationalModeOf(const QString& text) {
    return kOperationalModes.parse(text);
}

}  // namespace telm::orvo_sdk
