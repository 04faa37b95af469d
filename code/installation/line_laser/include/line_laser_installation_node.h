#pragma once
// The "LineLaser" page's node and service. The node keeps the seam sensor's
// settings in the installation, registers the sensor's registers as Modbus
// signals in the robot controller, reads and writes them by name, computes the
// recognised seam point, keeps the photo point, runs the hand-eye calibration
// and exports the sensor configuration for the generated script.
//
// GUI thread only. Remote calls raise the robot API's exception; the page and
// the identification form contain it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pendio/installation_node.h>

#include "common/metatype/laser_device_config.h"
#include "line_laser_map.h"
#include "weld_manager/weld_model.h"

namespace telm::orvo_sdk {
class RobotProxy;
}

class LineLaserInstallationNodeView;
using LineLaserInstallationNodeViewPtr = std::shared_ptr<LineLaserInstallationNodeView>;

class LineLaserInstallationNode : public telm::pendio::InstallationNodeContribution {
public:
    enum LineLaserType { LineLaserType_Full_V = 0, LineLaserType_Orvo = 1 };
    enum ModbusSignalType {
        ModbusSignalType_DiscreteInput = 0,
        ModbusSignalType_Coil = 1,
        ModbusSignalType_Input = 2,
        ModbusSignalType_Holding = 3
    };
    static constexpr int kSlaveNumber = 2;

    LineLaserInstallationNode(telm::pendio::InstallationApiProviderPtr api_provider,
                              LineLaserInstallationNodeViewPtr view, telm::pendio::DataModelPtr model,
                              telm::pendio::InstallationCreationContextPtr context, WeldModelPtr weld_model);
    ~LineLaserInstallationNode() override;

    void openView() override {}
    void closeView() override {}
    void generateScript(telm::pendio::ScriptWriterPtr) override {}

    AbstractLineLaserPtr lineLaser() const { return linelaser_; }
    // Selects the map of `type` (other values keep the current map).
    void setDeviceType(LineLaserType type);
    // Stores `type` under "device_type" (any value), then selects its map.
    void setDeviceType(int type);
    std::string getDeviceIpPort() const;

    bool addModbusSignal(int address, const std::string& name);
    // Registers the sensor's signals; a signal that exists already is
    // registered again so that a changed address or make takes effect. 0 or -1.
    int checkAllModbusSignal();
    int isConnected(bool& connected);
    // The signal's value; -1 no such signal, -2 the read failed.
    int getModbusSignalStatus(const std::string& name);
    // 0; a negative code when the controller refused the write or the link is missing.
    int setLaserStatus(bool on);
    int setTechnicsIndex(int index);
    int getTechnicsIndex();
    int getTargetPosInDeviceValidity();
    // Target in the sensor frame, metres (X, Y, Z, 0, 0, 0); six zeros when it cannot be read.
    std::vector<double> getTargetPosInDevice();
    // The same, or nothing when a coordinate cannot be read.
    std::optional<std::vector<double>> readTargetPosInDevice();
    // Seam point in the frame of "coordinate_system"; empty when it cannot be read or computed.
    std::vector<double> getRecognitionResult();
    // Keeps the current TCP pose and target as photo point; false when none was taken.
    bool setPhotoPoint();
    // The photo target in base coordinates with the photo pose's orientation; empty without one.
    std::vector<double> getPhotoRecognitionPoint();
    bool calibrateHandEye(const std::vector<std::vector<double>>& robot_pose_list,
                          const std::vector<std::vector<double>>& sensor_point_list);
    LaserDeviceConfig getLaserDeviceConfig() const;
    WeldModelPtr getWeldModel() const { return weld_model_; }

    PENDIO_ATTRIBUTE(std::string, device_ip)
    PENDIO_ATTRIBUTE(int, device_port)
    PENDIO_ATTRIBUTE(int, device_type)
    PENDIO_ATTRIBUTE(std::vector<double>, hand_eye_calibration_results)
    PENDIO_ATTRIBUTE(double, hand_eye_calibration_error)
    PENDIO_ATTRIBUTE(int, template_number)
    PENDIO_ATTRIBUTE(double, positioning_retention_time)
    PENDIO_ATTRIBUTE(double, exploring_speed)
    PENDIO_ATTRIBUTE(int, coordinate_system)
    PENDIO_ATTRIBUTE(std::vector<double>, line_laser_offset)

private:
    bool linkReady(bool need_map);
    int registerSignal(int address, const std::string& name);  // the controller's answer
    int registerAgain(int address, const std::string& name);
    int writeSignal(const std::string& name, int value, const char* refused_message);
    // The controller's pose product; nothing when an operand is not a six-value pose.
    std::optional<std::vector<double>> poseTrans(const std::vector<double>& from, const std::vector<double>& from_to);
    std::optional<std::vector<double>> realtimeTcpPose();

    telm::pendio::InstallationApiProviderPtr api_provider_;
    LineLaserInstallationNodeViewPtr view_;
    telm::pendio::DataModelPtr model_;
    telm::pendio::InstallationCreationContextPtr context_;
    std::shared_ptr<telm::orvo_sdk::RobotProxy> robot_proxy_;
    WeldModelPtr weld_model_;
    AbstractLineLaserPtr linelaser_;
    std::vector<double> photo_point_;
    std::vector<double> target_in_laser_;
};

using LineLaserInstallationNodePtr = std::shared_ptr<LineLaserInstallationNode>;

class LineLaserInstallationNodeService : public telm::pendio::InstallationNodeService {
public:
    explicit LineLaserInstallationNodeService(WeldModelPtr weld_model);
    ~LineLaserInstallationNodeService() override;

    std::string getTitle() override;
    std::string getIcon() override;
    void configureContribution(telm::pendio::InstallationContributionConfigurationPtr) override {}
    telm::pendio::InstallationNodeViewPtr createView(telm::pendio::ViewApiProviderPtr api_provider) override;
    telm::pendio::InstallationNodeContributionPtr createInstallationNode(
        telm::pendio::InstallationApiProviderPtr api_provider, telm::pendio::InstallationNodeViewPtr view,
        telm::pendio::DataModelPtr model, telm::pendio::InstallationCreationContextPtr context) override;

private:
    WeldModelPtr weld_model_;
};
