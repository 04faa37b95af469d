/*
 * Wraps one line-laser seam sensor reached as Modbus holding registers through the robot proxy.
 * The settings the page edits (address, make, job, offsets, hand-eye result) are bound to the
 * installation data model. The make picks a register map, and checkAllModbusSignal registers named
 * signals at that map's addresses. The read, write and transform methods then refer to registers
 * only by those names, so Connect must run before any read or write. Target coordinates are turned
 * into metres and, when asked, carried into the robot base through the hand-eye result and the
 * live TCP pose.
 */
#include "line_laser_installation_node.h"

#include <QDebug>
#include <QString>
#include <cstdint>

#include "global/welding_log.h"
#include "rigport/robot_proxy.h"
#include "vision_math/hand_eye.h"

namespace {

// The answer registerSignal treats as "signal name already exists"; registerAgain replaces the
// signal in that case.
constexpr int kSignalExists = 13;
constexpr int kAxes = 3;
// Signal names per axis; entry i pairs with address i of the map's targetPoseInDeviceAddr.
const char* const kTargetSignals[kAxes] = {"LINE_LASER_READ_TARGET_POSE_X", "LINE_LASER_READ_TARGET_POSE_Y",
                                           "LINE_LASER_READ_TARGET_POSE_Z"};
// Names of the robot-base target registers, registered only for maps that support calibration in
// the device.
const char* const kBaseTargetSignals[kAxes] = {"LRTGTPRBYX", "LRTGTPRBTY", "LRTGTPRBTZ"};

// Register contents travel as unsigned 16-bit numbers; target and job registers are signed.
int lowSigned16(int value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF)); }

// Unknown types give null, which setDeviceType treats as "keep the current map".
AbstractLineLaserPtr mapOf(int type) {
    if (type == LineLaserInstallationNode::LineLaserType_Orvo) return std::make_shared<LineLaserOrvoVImpl>();
    if (type == LineLaserInstallationNode::LineLaserType_Full_V) return std::make_shared<LineLaserFullVImpl>();
    return nullptr;
}

// Formats a pose for the log with ten significant digits, for example "[0.1, 0.2, 0.3]".
QString listText(const std::vector<double>& values) {
    QStringList parts;
    for (const double v : values) parts << QString::number(v, 'g', 10);
    return "[" + parts.join(", ") + "]";
}

}  // namespace

LineLaserInstallationNode::LineLaserInstallationNode(telm::pendio::InstallationApiProviderPtr api_provider,
                                                     LineLaserInstallationNodeViewPtr view,
                                                     telm::pendio::DataModelPtr model,
                                                     telm::pendio::InstallationCreationContextPtr context,
                                                     WeldModelPtr weld_model)
    : api_provider_(std::move(api_provider)),
      view_(std::move(view)),
      model_(std::move(model)),
      context_(std::move(context)),
      weld_model_(std::move(weld_model)) {
    // Each setting is read from and written to the data model under its key; the second argument
    // is its default.
    device_ip_.bind("device_ip", "192.168.1.0", model_);
    device_port_.bind("device_port", 502, model_);
    device_type_.bind("device_type", LineLaserType_Full_V, model_);
    hand_eye_calibration_results_.bind("hand_eye_calibration_results", {}, model_);
    hand_eye_calibration_error_.bind("hand_eye_calibration_error", 0.0, model_);
    template_number_.bind("template_number", 0, model_);
    positioning_retention_time_.bind("positioning_retention_time", 0.0, model_);
    exploring_speed_.bind("exploring_speed", 0.0, model_);
    coordinate_system_.bind("coordinate_system", 0, model_);
    line_laser_offset_.bind("line_laser_offset", {}, model_);
    if (context_) context_->getNodeCreationType();  // new and loaded installations are built alike
    if (api_provider_) {
        // The proxy is taken once. Without it, linkReady, isConnected and the pose helpers all
        // report failure.
        if (auto api = api_provider_->getInstallationApi()) robot_proxy_ = api->getRobotProxy();
    }
    // The stored make selects the map at once, so the exported configuration
    // is right after a restart without a Connect.
    setDeviceType(LineLaserType_Full_V);
    // A stored type with no map leaves the Full-V map set on the line above in place.
    setDeviceType(static_cast<LineLaserType>(get_device_type()));
}

LineLaserInstallationNode::~LineLaserInstallationNode() { qDebug().noquote() << kWeldingLog << Q_FUNC_INFO; }

// Only a known type replaces linelaser_, so an unknown index never leaves the node without a map
// once one has been set.
void LineLaserInstallationNode::setDeviceType(LineLaserType type) {
    if (auto map = mapOf(type)) linelaser_ = std::move(map);
}

// Stores the index first, so it persists even when no map matches it.
void LineLaserInstallationNode::setDeviceType(int type) {
    set_device_type(type);
    setDeviceType(static_cast<LineLaserType>(type));
}

// The comma form "ip,port" names the device when signals are registered; isConnected uses a colon
// form instead.
std::string LineLaserInstallationNode::getDeviceIpPort() const {
    return get_device_ip() + "," + std::to_string(get_device_port());
}

// Logs and fails when the proxy is missing or not logged in. need_map adds the requirement that a
// register map is selected.
bool LineLaserInstallationNode::linkReady(bool need_map) {
    if (!robot_proxy_ || !robot_proxy_->hasLogined()) {
        qWarning().noquote() << kWeldingLog << "Robotproxy haslogined fail";
        return false;
    }
    if (need_map && !linelaser_) {
        qWarning().noquote() << kWeldingLog << "linelaser_ is a null pointer";
        return false;
    }
    return true;
}

// Registers a holding-register signal on the current device and logs a duplicate as a warning and
// any other nonzero answer as critical. The raw answer is returned so callers can tell the two
// apart.
int LineLaserInstallationNode::registerSignal(int address, const std::string& name) {
    const int answer = robot_proxy_->getRegisterControl()->modbusAddSignal(getDeviceIpPort(), kSlaveNumber, address,
                                                                          ModbusSignalType_Holding, name, false);
    if (answer == kSignalExists) {
        qWarning().noquote() << kWeldingLog << "Add duplicate Modbus signals" << QString::fromStdString(name);
    } else if (answer != 0) {
        qCritical().noquote() << QString(kWeldingLog) + "Failed to add Modbus signal:" + QString::fromStdString(name)
                              << answer;
    }
    return answer;
}

bool LineLaserInstallationNode::addModbusSignal(int address, const std::string& name) {
    return registerSignal(address, name) == 0;
}

// A duplicate name is deleted and registered again, so a changed IP, port or make reaches the
// existing signal name.
int LineLaserInstallationNode::registerAgain(int address, const std::string& name) {
    int answer = registerSignal(address, name);
    if (answer == kSignalExists) {
        // The old signal keeps its old device and register: replace it.
        robot_proxy_->getRegisterControl()->modbusDeleteSignal(name);
        answer = registerSignal(address, name);
    }
    return answer;
}

// The job, validity and switch registers and the device-frame axes are registered without checking
// their answers. Only base-frame registration failures return -1. at() throws on a map with fewer
// than three addresses, which the page's guarded call catches. Axes whose address is -1 get no
// signal.
int LineLaserInstallationNode::checkAllModbusSignal() {
    if (!linkReady(true)) return -1;
    const auto map = linelaser_;
    registerAgain(map->technicsIndexAddr(), "LINE_LASER_JOB_NUMBER");
    registerAgain(map->targetPoseInDeviceValidityAddr(), "POSE_VALIDITY");
    registerAgain(map->laserOperationAddr(), "LINE_LASER_OPERATE");
    const auto device = map->targetPoseInDeviceAddr();
    for (int i = 0; i < kAxes; ++i) {
        if (device.at(i) != -1) registerAgain(device.at(i), kTargetSignals[i]);
    }
    if (!map->isSupportCalibrationInDevice()) return 0;
    if (registerAgain(map->targetPoseInRobotBaseValidityAddr(), "LRTGTPRBTV") != 0) return -1;
    const auto base = map->targetPoseInRobotBaseAddr();
    for (int i = 0; i < kAxes; ++i) {
        if (base.at(i) != -1 && registerAgain(base.at(i), kBaseTargetSignals[i]) != 0) return -1;
    }
    return 0;
}

// Always returns 0; the result travels in connected, which is false without a proxy or when the
// device status is nonzero.
int LineLaserInstallationNode::isConnected(bool& connected) {
    const std::string device = get_device_ip() + ":" + std::to_string(get_device_port());
    connected = robot_proxy_ && robot_proxy_->getRegisterControl()->getModbusDeviceStatus(device) == 0;
    return 0;
}

// Returns -1 for a missing proxy or an unregistered name, -2 for a failed read, and otherwise the
// raw unsigned register value.
int LineLaserInstallationNode::getModbusSignalStatus(const std::string& name) {
    if (!robot_proxy_) return -1;
    const auto control = robot_proxy_->getRegisterControl();
    const auto names = control->modbusGetSignalNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        qWarning().noquote() << kWeldingLog << "modbusGetSignalNames is nil:" << QString::fromStdString(name);
        return -1;
    }
    const int value = control->modbusGetSignalStatus(name);
    if (value < 0) {
        qWarning().noquote() << kWeldingLog << "modbusGetSignalStatus fail" << value;
        return -2;
    }
    return value;
}

// The value is cut to its low 16 bits, so -1 is written as 65535. Failures come back negative: an
// answer of 5 returns -5, and -3 stays -3.
int LineLaserInstallationNode::writeSignal(const std::string& name, int value, const char* refused_message) {
    const int answer =
        robot_proxy_->getRegisterControl()->modbusSetOutputSignal(name, static_cast<std::uint16_t>(value & 0xFFFF));
    if (answer == 0) return 0;
    qWarning().noquote() << kWeldingLog << refused_message;
    return answer < 0 ? answer : -answer;
}

// The map is needed for the open or close value even though linkReady is asked not to require one.
int LineLaserInstallationNode::setLaserStatus(bool on) {
    if (!linelaser_) {
        qWarning().noquote() << kWeldingLog << "linelaser_ is a null pointer";
        return -1;
    }
    const int value = on ? linelaser_->laserOpenValue() : linelaser_->laserCloseValue();
    if (!linkReady(false)) return -1;
    return writeSignal("LINE_LASER_OPERATE", value, "Operation line laser switch status failure");
}

int LineLaserInstallationNode::setTechnicsIndex(int index) {
    // Stored before the link check, so the job number persists even when the sensor is
    // unreachable.
    set_template_number(index);
    if (!linkReady(true)) return -1;
    return writeSignal("LINE_LASER_JOB_NUMBER", index, "Failed to set the task number");
}

// Error codes pass through unchanged; a raw 65535 reads back as job -1.
int LineLaserInstallationNode::getTechnicsIndex() {
    if (!linkReady(true)) return -1;
    const int value = getModbusSignalStatus("LINE_LASER_JOB_NUMBER");
    return value < 0 ? value : lowSigned16(value);
}

// No link check: the raw status or a negative error code, and callers count only values above zero
// as a valid target.
int LineLaserInstallationNode::getTargetPosInDeviceValidity() { return getModbusSignalStatus("POSE_VALIDITY"); }

// Returns six values with orientation left at zero. Axes without a register stay 0, and any failed
// read returns nullopt instead of a partial point.
std::optional<std::vector<double>> LineLaserInstallationNode::readTargetPosInDevice() {
    if (!linkReady(true)) return std::nullopt;
    std::vector<double> target(6, 0.0);
    const auto addresses = linelaser_->targetPoseInDeviceAddr();
    for (int i = 0; i < kAxes; ++i) {
        if (addresses.at(i) == -1) continue;
        const int value = getModbusSignalStatus(kTargetSignals[i]);
        if (value < 0) return std::nullopt;  // a failed read is no coordinate
        // With the map's hundredths-of-a-millimetre scaling, raw 1234 gives 12.34 and then 0.01234
        // metres.
        target[i] = linelaser_->addDecimalPoint(lowSigned16(value)) / 1000.0;
    }
    return target;
}

// Failures read as the origin; use readTargetPosInDevice when a failure must be told apart from a
// zero point.
std::vector<double> LineLaserInstallationNode::getTargetPosInDevice() {
    return readTargetPosInDevice().value_or(std::vector<double>(6, 0.0));
}

// Composes two six-value poses through the robot's math service; any other size, in or out, gives
// nullopt.
std::optional<std::vector<double>> LineLaserInstallationNode::poseTrans(const std::vector<double>& from,
                                                                         const std::vector<double>& from_to) {
    if (!robot_proxy_ || from.size() != 6 || from_to.size() != 6) return std::nullopt;
    auto product = robot_proxy_->getRpcClient()->getMath()->poseTrans(from, from_to);
    if (product.size() != 6) return std::nullopt;
    return product;
}

std::optional<std::vector<double>> LineLaserInstallationNode::realtimeTcpPose() {
    if (!robot_proxy_) return std::nullopt;
    const auto state = robot_proxy_->getRealTimeState();
    if (!state) return std::nullopt;
    auto tcp = state->getTcpPose();
    if (tcp.size() != 6) return std::nullopt;
    return tcp;
}

// Coordinate system 0 returns the sensor-frame point. Any other value carries it into the tool
// frame with the hand-eye result, then into the base with the live TCP pose. Any failed step
// returns an empty vector, which callers take as "no target".
std::vector<double> LineLaserInstallationNode::getRecognitionResult() {
    const auto target = readTargetPosInDevice();
    if (!target) return {};
    if (get_coordinate_system() == 0) return *target;
    const auto tcp = realtimeTcpPose();
    if (!tcp) return {};
    const auto in_tool = poseTrans(get_hand_eye_calibration_results(), *target);
    if (!in_tool) return {};
    return poseTrans(*tcp, *in_tool).value_or(std::vector<double>{});
}

// Captures the TCP pose and the sensor point together, so getPhotoRecognitionPoint can later
// rebuild the target without the robot being there.
bool LineLaserInstallationNode::setPhotoPoint() {
    const auto tcp = realtimeTcpPose();
    if (!tcp) return false;
    auto target = readTargetPosInDevice();
    if (!target) return false;
    const auto offset = get_line_laser_offset();
    if (offset.size() >= 3) {
        // The global offset is in metres and is added to the sensor point before storing; an
        // offset with fewer than three values is ignored.
        for (int i = 0; i < kAxes; ++i) (*target)[i] += offset[i];
    }
    photo_point_ = *tcp;
    target_in_laser_ = *target;
    return true;
}

// Empty until setPhotoPoint has succeeded. The result takes its position from the composed pose
// and its orientation from the photo pose.
std::vector<double> LineLaserInstallationNode::getPhotoRecognitionPoint() {
    if (photo_point_.size() != 6) return {};
    const auto in_tool = poseTrans(get_hand_eye_calibration_results(), target_in_laser_);
    if (!in_tool) return {};
    auto point = poseTrans(photo_point_, *in_tool);
    if (!point) return {};
    // Overwrites RX, RY, RZ with the photo pose's orientation, so a move to the target keeps the
    // tool orientation held when the photo was taken.
    std::copy(photo_point_.begin() + 3, photo_point_.end(), point->begin() + 3);
    return *point;
}

// robot_pose_list must hold the calibration pose first and then at least four detection poses;
// only the first four are used. Both lists are logged before solving.
bool LineLaserInstallationNode::calibrateHandEye(const std::vector<std::vector<double>>& robot_pose_list,
                                                 const std::vector<std::vector<double>>& sensor_point_list) {
    QStringList poses, points;
    for (const auto& p : robot_pose_list) poses << listText(p);
    for (const auto& p : sensor_point_list) points << listText(p);
    qDebug().noquote() << kWeldingLog << "robot_pose_list:" << poses.join(", ");
    qDebug().noquote() << kWeldingLog << "sensor_point_list:" << points.join(", ");
    constexpr std::size_t kDetectionPoses = 4;
    // With the five poses the page teaches this passes. Four or fewer fail without touching the
    // stored result.
    if (robot_pose_list.size() < kDetectionPoses + 1) return false;
    const std::vector<std::vector<double>> detection(robot_pose_list.begin() + 1,
                                                     robot_pose_list.begin() + 1 + kDetectionPoses);
    std::vector<double> sensor_to_tool;
    double error = 0.0;
    if (!telm::vision_math::calibrateHandEye(0, 3, robot_pose_list.front(), detection, sensor_point_list,
                                             sensor_to_tool, error)) {
        return false;
    }
    // The stored result and error change only on success, so a failed solve keeps the previous
    // calibration.
    set_hand_eye_calibration_results(sensor_to_tool);
    set_hand_eye_calibration_error(error);
    return true;
}

// Returns a default config when no map is selected or the map lists fewer than six device
// addresses.
LaserDeviceConfig LineLaserInstallationNode::getLaserDeviceConfig() const {
    LaserDeviceConfig config;
    if (!linelaser_ || linelaser_->targetPoseInDeviceAddr().size() < 6) return config;
    const auto device = linelaser_->targetPoseInDeviceAddr();
    config.connection.ip_port = getDeviceIpPort();
    config.connection.slave_num = kSlaveNumber;
    config.addresses.laser_operate = linelaser_->laserOperationAddr();
    config.addresses.target_pose_validity = linelaser_->targetPoseInDeviceValidityAddr();
    config.addresses.target_pose_in_device_x = device[0];
    config.addresses.target_pose_in_device_y = device[1];
    config.addresses.target_pose_in_device_z = device[2];
    config.addresses.job_number = linelaser_->technicsIndexAddr();
    config.explore_waiting_time = 1;
    config.hand_eye_calibration_results = get_hand_eye_calibration_results();
    config.hand_eye_calibration_error = get_hand_eye_calibration_error();
    const auto offset = get_line_laser_offset();
    // The offset is copied only when at least three values are stored.
    if (offset.size() >= 3) config.laser_offset = {offset[0], offset[1], offset[2]};
    return config;
}
