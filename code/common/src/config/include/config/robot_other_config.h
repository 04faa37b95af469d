#pragma once
// Robot-side and process settings of the welding service (tool offset,
// payload, teach buttons, welding switches, laser sensor link, hand-eye
// result, seam search), stored as the table "Base config" of a TOML file.
// Every setter rewrites the whole file; nothing takes a lock, so one thread
// at a time.

#include "config/toml_value.h"

#include <string>
#include <utility>
#include <vector>

class RobotOtherConfig {
public:
    struct RobotBasicConfig {
        std::vector<double> tcp_offset = std::vector<double>(6, 0.0);
        double mass = 0.0;
        std::vector<double> center_of_gravity = std::vector<double>(3, 0.0);
        bool enable_button = true;
        int add_point_button_io = 0;
        int select_point_type_io = 1;
        bool enable_multi_channel = false;
        bool enable_spot_welding = false;
        double spot_welding_time = 0.0;
        bool enable_intermittent_welding = false;
        int intermittent_welding_type = 1;
        double welding_length = 0.0;
        double non_welding_length = 0.0;
        bool enable_dynamic_welding_parameters = false;
        bool enable_welding_voltage = false;
        bool enable_welding_current = false;
        bool enable_discharge_extinction_voltage = false;
        bool enable_arc_extinguishing_current = false;
        bool enable_laser = false;
        std::string laser_brand;
        std::string device_ip;
        std::string device_port = "502";
        int task_number = 0;
        std::vector<double> laser_offset_value = std::vector<double>(3, 0.0);
        std::vector<double> hand_eye_results = std::vector<double>(7, 0.0);
        int filter_type = 0;
        int reference_frame = 0;
        int hold_time = 1000;
        int until_speed = 5;
        int compensation_period = 10;
        int preheating_speed = 7;

        // Keys present with their own TOML type replace the fields; absent
        // or mistyped keys leave their fields alone. False when the value is
        // not a table.
        bool from_toml(const TomlValue& table);
        // The 31 keys, each with its comment.
        TomlValue into_toml() const;

        // Calls visit(key, comment, field) for every field in declaration order.
        template <typename Self, typename Visitor>
        static void visitFields(Self& self, Visitor&& visit);
    };

    static constexpr const char* kDefaultPath = "./config/robot_other_config.toml";
    static constexpr const char* kTableName = "Base config";

    explicit RobotOtherConfig(std::string path = kDefaultPath);

    // Loads the file, creating it from the current values when it cannot be
    // opened. Starts from the defaults, so keys missing or mistyped in the
    // file take their defaults. Throws the TOML library's error when the file
    // cannot be parsed (then the record is unchanged).
    void read();
    // Replaces the file with the whole record; false when that failed (the
    // previous file is then intact).
    bool write() const;

    const std::string& path() const { return path_; }
    const RobotBasicConfig& values() const { return robot_base_config_; }

    std::vector<double> getTcpOffset() const { return robot_base_config_.tcp_offset; }
    double getMass() const { return robot_base_config_.mass; }
    std::vector<double> getCenterOfGravity() const { return robot_base_config_.center_of_gravity; }
    bool getEnableButton() const { return robot_base_config_.enable_button; }
    int getAddPointButtonIO() const { return robot_base_config_.add_point_button_io; }
    int getSelectPointTypeIO() const { return robot_base_config_.select_point_type_io; }
    bool getEnableMultiChannel() const { return robot_base_config_.enable_multi_channel; }
    bool getEnableSpotWelding() const { return robot_base_config_.enable_spot_welding; }
    double getSpotWeldingTime() const { return robot_base_config_.spot_welding_time; }
    bool getEnableIntermittentWelding() const { return robot_base_config_.enable_intermittent_welding; }
    int getIntermittentWeldingType() const { return robot_base_config_.intermittent_welding_type; }
    double getWeldingLength() const { return robot_base_config_.welding_length; }
    double getNonWeldingLength() const { return robot_base_config_.non_welding_length; }
    bool getEnableDynamicWeldingParameters() const { return robot_base_config_.enable_dynamic_welding_parameters; }
    bool getEnableSetVoltage() const { return robot_base_config_.enable_welding_voltage; }
    bool getEnableSetCurrent() const { return robot_base_config_.enable_welding_current; }
    bool getEnableDischargeExtinctionVoltage() const { return robot_base_config_.enable_discharge_extinction_voltage; }
    bool getEnableArcExtinguishingCurrent() const { return robot_base_config_.enable_arc_extinguishing_current; }
    bool getEnableLaser() const { return robot_base_config_.enable_laser; }
    std::string getLaserBrand() const { return robot_base_config_.laser_brand; }
    std::string getDeviceIP() const { return robot_base_config_.device_ip; }
    std::string getDevicePort() const { return robot_base_config_.device_port; }
    int getTaskNumber() const { return robot_base_config_.task_number; }
    std::vector<double> getLaserOffsetValue() const { return robot_base_config_.laser_offset_value; }
    std::vector<double> getHandEyeResults() const { return robot_base_config_.hand_eye_results; }
    int getFilterType() const { return robot_base_config_.filter_type; }
    int getReferenceFrame() const { return robot_base_config_.reference_frame; }
    int getHoldTime() const { return robot_base_config_.hold_time; }
    int getUntilSpeed() const { return robot_base_config_.until_speed; }
    int getCompensationPeriod() const { return robot_base_config_.compensation_period; }
    int getPreheatingSpeed() const { return robot_base_config_.preheating_speed; }

    // Each setter stores its value and rewrites the file; the result is that
    // of the write (the value stays set in memory either way).
    bool setTcpOffset(const std::vector<double>& v) { return store(robot_base_config_.tcp_offset, v); }
    bool setPayLoad(double mass, const std::vector<double>& center_of_gravity) {
        robot_base_config_.mass = mass;
        return store(robot_base_config_.center_of_gravity, center_of_gravity);
    }
    bool setEnableButton(bool v) { return store(robot_base_config_.enable_button, v); }
    bool setAddPointButtonIO(int v) { return store(robot_base_config_.add_point_button_io, v); }
    bool setSelectPointTypeIO(int v) { return store(robot_base_config_.select_point_type_io, v); }
    bool setEnableMultiChannel(bool v) { return store(robot_base_config_.enable_multi_channel, v); }
    bool setEnableSpotWelding(bool v) { return store(robot_base_config_.enable_spot_welding, v); }
    bool setSpotWeldingTime(double v) { return store(robot_base_config_.spot_welding_time, v); }
    bool setEnableIntermittentWelding(bool v) { return store(robot_base_config_.enable_intermittent_welding, v); }
    bool setIntermittentWeldingType(int v) { return store(robot_base_config_.intermittent_welding_type, v); }
    bool setWeldingLength(double v) { return store(robot_base_config_.welding_length, v); }
    bool setNonWeldingLength(double v) { return store(robot_base_config_.non_welding_length, v); }
    bool setEnableDynamicWeldingParameters(bool v) { return store(robot_base_config_.enable_dynamic_welding_parameters, v); }
    bool setEnableSetVoltage(bool v) { return store(robot_base_config_.enable_welding_voltage, v); }
    bool setEnableSetCurrent(bool v) { return store(robot_base_config_.enable_welding_current, v); }
    bool setEnableDischargeExtinctionVoltage(bool v) { return store(robot_base_config_.enable_discharge_extinction_voltage, v); }
    bool setEnableArcExtinguishingCurrent(bool v) { return store(robot_base_config_.enable_arc_extinguishing_current, v); }
    bool setEnableLaser(bool v) { return store(robot_base_config_.enable_laser, v); }
    bool setLaserBrand(std::string v) { return store(robot_base_config_.laser_brand, std::move(v)); }
    bool setDeviceIP(std::string v) { return store(robot_base_config_.device_ip, std::move(v)); }
    bool setDevicePort(std::string v) { return store(robot_base_config_.device_port, std::move(v)); }
    bool serTaskNumber(int v) { return store(robot_base_config_.task_number, v); }
    bool setLaserOffsetValue(const std::vector<double>& v) { return store(robot_base_config_.laser_offset_value, v); }
    bool setHandEyeResults(const std::vector<double>& v) { return store(robot_base_config_.hand_eye_results, v); }
    bool setFilterType(int v) { return store(robot_base_config_.filter_type, v); }
    bool setReferenceFrame(int v) { return store(robot_base_config_.reference_frame, v); }
    bool setHoldTime(int v) { return store(robot_base_config_.hold_time, v); }
    bool setUntilSpeed(int v) { return store(robot_base_config_.until_speed, v); }
    bool setCompensationPeriod(int v) { return store(robot_base_config_.compensation_period, v); }
    bool setPreheatingSpeed(int v) { return store(robot_base_config_.preheating_speed, v); }

private:
    template <typename T, typename V>
    bool store(T& field, V&& value) {
        field = std::forward<V>(value);
        return write();
    }

    std::string path_;
    RobotBasicConfig robot_base_config_;
};
