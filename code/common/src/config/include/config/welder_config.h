#pragma once
// How the welding power source is attached: process and power-source kind,
// link and working mode, the robot IO numbers of every welder signal, the
// serial and Modbus TCP link settings, and four analog-to-real mappings.
// Stored as the tables "welderParameter", "IO", "Communication" and
// "MappingCuver" of one TOML file. Every setter rewrites the whole file;
// nothing takes a lock, so one thread at a time.

#include "config/toml_value.h"

#include <string>
#include <utility>
#include <vector>

class WelderConfig {
public:
    struct WelderParameter {
        int weld_type = 0;
        int welder_type = 0;
        int communication = 0;
        int working_mode = 0;

        bool from_toml(const TomlValue& table);
        TomlValue into_toml() const;
        template <typename Self, typename Visitor>
        static void visitFields(Self& self, Visitor&& visit);
    };

    struct WelderIOParameter {
        int welding_control_io = 0;
        int gas_control_io = 1;
        int wire_feed_control_io = 2;
        int wire_feed_back_control_io = 3;
        int given_current_io = 0;
        int given_voltage_io = 1;
        int emer_stop_io = 4;
        int ready_state_io = 1;
        int arc_stable_io = 0;
        int gas_state_io = 2;
        int wire_feed_state_io = 3;
        int wire_feed_back_state_io = 4;
        int welding_current_io = 0;
        int welding_voltage_io = 1;

        // Also takes arc_stable_io from the older key "welding_state_io".
        bool from_toml(const TomlValue& table);
        TomlValue into_toml() const;
        template <typename Self, typename Visitor>
        static void visitFields(Self& self, Visitor&& visit);
    };

    struct WelderCommParameter {
        int id = 1;
        std::string device = "/dev/ttyUSB0";
        int baud = 115200;
        std::string parity = "None";
        int data_bit = 8;
        int stop_bit = 1;
        std::string ip = "127.0.0.1";
        int port = 502;

        bool from_toml(const TomlValue& table);
        TomlValue into_toml() const;
        template <typename Self, typename Visitor>
        static void visitFields(Self& self, Visitor&& visit);
    };

    // Pairs of analog samples (volts) and the real quantity each stands for.
    struct MappingCuver {
        std::vector<double> given_voltage_simulated{0.0, 10.0};
        std::vector<double> given_voltage_actual{0.0, 50.0};
        std::vector<double> given_current_simulated{0.0, 10.0};
        std::vector<double> given_current_actual{0.0, 500.0};
        std::vector<double> welding_voltage_simulated{0.0, 10.0};
        std::vector<double> welding_voltage_actual{0.0, 50.0};
        std::vector<double> welding_current_simulated{0.0, 10.0};
        std::vector<double> welding_current_actual{0.0, 500.0};

        // Also reads the older keys "voltage_simulated", "voltage_actual",
        // "current_simulated" and "current_actual"; a valid current key wins.
        bool from_toml(const TomlValue& table);
        TomlValue into_toml() const;
        template <typename Self, typename Visitor>
        static void visitFields(Self& self, Visitor&& visit);
    };

    static constexpr const char* kDefaultPath = "./config/welderConfig.toml";

    explicit WelderConfig(std::string path = kDefaultPath);

    // Loads the file (created from the current values when it cannot be
    // opened) and writes it back, so that it holds exactly the known keys with
    // their comments. Each table starts from its defaults; a missing table, or
    // a value that is no table, leaves all its defaults, and a key missing or
    // mistyped leaves only its own default. Throws the TOML library's error
    // when the file cannot be parsed (then the record is unchanged).
    void read();
    // Replaces the file with the whole record; false when that failed (the
    // previous file is then intact).
    bool write() const;

    const std::string& path() const { return path_; }

    int getWeldType() const { return welder_param_.weld_type; }
    int getWelderType() const { return welder_param_.welder_type; }
    int getCommunication() const { return welder_param_.communication; }
    int getWorkingMode() const { return welder_param_.working_mode; }

    int getWeldingControlIO() const { return welder_io_param_.welding_control_io; }
    int getGasControlIO() const { return welder_io_param_.gas_control_io; }
    int getWireFeedControlIO() const { return welder_io_param_.wire_feed_control_io; }
    int getWireFeedBackControlIO() const { return welder_io_param_.wire_feed_back_control_io; }
    int getFeedbackCurrentIO() const { return welder_io_param_.given_current_io; }
    int getFeedbackVoltageIO() const { return welder_io_param_.given_voltage_io; }
    int getEmerStopIO() const { return welder_io_param_.emer_stop_io; }
    int getReadyStateIO() const { return welder_io_param_.ready_state_io; }
    int getWeldingStateIO() const { return welder_io_param_.arc_stable_io; }
    int getGasStateIO() const { return welder_io_param_.gas_state_io; }
    int getWireFeedStateIO() const { return welder_io_param_.wire_feed_state_io; }
    int getWireFeedBackStateIO() const { return welder_io_param_.wire_feed_back_state_io; }
    int getSetCurrentIO() const { return welder_io_param_.welding_current_io; }
    int getSetVoltageIO() const { return welder_io_param_.welding_voltage_io; }

    int getID() const { return welder_comm_param_.id; }
    std::string getDevice() const { return welder_comm_param_.device; }
    int getBaud() const { return welder_comm_param_.baud; }
    std::string getParity() const { return welder_comm_param_.parity; }
    int getDataBit() const { return welder_comm_param_.data_bit; }
    int getStopBit() const { return welder_comm_param_.stop_bit; }
    std::string getIp() const { return welder_comm_param_.ip; }
    int getPort() const { return welder_comm_param_.port; }

    std::vector<double> getFeedbackVoltageSimulated() const { return mappint_cuver_.given_voltage_simulated; }
    std::vector<double> getFeedbackVoltageActual() const { return mappint_cuver_.given_voltage_actual; }
    std::vector<double> getFeedbackCurrentSimulated() const { return mappint_cuver_.given_current_simulated; }
    std::vector<double> getFeedbackCurrentActual() const { return mappint_cuver_.given_current_actual; }
    std::vector<double> getSetVoltageSimulated() const { return mappint_cuver_.welding_voltage_simulated; }
    std::vector<double> getSetVoltageActual() const { return mappint_cuver_.welding_voltage_actual; }
    std::vector<double> getSetCurrentSimulated() const { return mappint_cuver_.welding_current_simulated; }
    std::vector<double> getSetCurrentActual() const { return mappint_cuver_.welding_current_actual; }

    // Each setter stores its value and rewrites the file; the result is that
    // of the write (the value stays set in memory either way).
    bool setWeldType(const int& v) { return store(welder_param_.weld_type, v); }
    bool setWelderType(const int& v) { return store(welder_param_.welder_type, v); }
    bool setCommunication(const int& v) { return store(welder_param_.communication, v); }
    bool setWorkingMode(const int& v) { return store(welder_param_.working_mode, v); }

    bool setWeldingControlIO(const int& v) { return store(welder_io_param_.welding_control_io, v); }
    bool setGasControlIO(const int& v) { return store(welder_io_param_.gas_control_io, v); }
    bool setWireFeedControlIO(const int& v) { return store(welder_io_param_.wire_feed_control_io, v); }
    bool setWireFeedBackControlIO(const int& v) { return store(welder_io_param_.wire_feed_back_control_io, v); }
    bool setFeedbackCurrentIO(const int& v) { return store(welder_io_param_.given_current_io, v); }
    bool setFeedbackVoltageIO(const int& v) { return store(welder_io_param_.given_voltage_io, v); }
    bool setEmerStopIO(const int& v) { return store(welder_io_param_.emer_stop_io, v); }
    bool setReadyStateIO(const int& v) { return store(welder_io_param_.ready_state_io, v); }
    bool setWeldingStateIO(const int& v) { return store(welder_io_param_.arc_stable_io, v); }
    bool setGasStateIO(const int& v) { return store(welder_io_param_.gas_state_io, v); }
    bool setWireFeedStateIO(const int& v) { return store(welder_io_param_.wire_feed_state_io, v); }
    bool setWireFeedBackStateIO(const int& v) { return store(welder_io_param_.wire_feed_back_state_io, v); }
    bool setSetCurrentIO(const int& v) { return store(welder_io_param_.welding_current_io, v); }
    bool setSetVoltageIO(const int& v) { return store(welder_io_param_.welding_voltage_io, v); }

    bool setID(const int& v) { return store(welder_comm_param_.id, v); }
    bool setDevice(const std::string& v) { return store(welder_comm_param_.device, v); }
    bool setBaud(const int& v) { return store(welder_comm_param_.baud, v); }
    bool setParity(const std::string& v) { return store(welder_comm_param_.parity, v); }
    bool setDataBit(const int& v) { return store(welder_comm_param_.data_bit, v); }
    bool setStopBit(const int& v) { return store(welder_comm_param_.stop_bit, v); }
    bool setIp(const std::string& v) { return store(welder_comm_param_.ip, v); }
    bool setPort(const int& v) { return store(welder_comm_param_.port, v); }

    bool setFeedbackVoltageSimulated(const std::vector<double>& v) { return store(mappint_cuver_.given_voltage_simulated, v); }
    bool setFeedbackVoltageActual(const std::vector<double>& v) { return store(mappint_cuver_.given_voltage_actual, v); }
    bool setFeedbackCurrentSimulated(const std::vector<double>& v) { return store(mappint_cuver_.given_current_simulated, v); }
    bool setFeedbackCurrentActual(const std::vector<double>& v) { return store(mappint_cuver_.given_current_actual, v); }
    bool setSetVoltageSimulated(const std::vector<double>& v) { return store(mappint_cuver_.welding_voltage_simulated, v); }
    bool setSetVoltageActual(const std::vector<double>& v) { return store(mappint_cuver_.welding_voltage_actual, v); }
    bool setSetCurrentSimulated(const std::vector<double>& v) { return store(mappint_cuver_.welding_current_simulated, v); }
    bool setSetCurrentActual(const std::vector<double>& v) { return store(mappint_cuver_.welding_current_actual, v); }

private:
    template <typename T>
    bool store(T& field, const T& value) {
        field = value;
        return write();
    }

    std::string path_;
    WelderParameter welder_param_;
    WelderIOParameter welder_io_param_;
    WelderCommParameter welder_comm_param_;
    MappingCuver mappint_cuver_;
};
