#pragma once
// Seam-sensor link, registers and calibration, handed to the generated script.

#include <string>
#include <vector>

struct Connect {
    std::string ip_port;  // "address,port"
    int slave_num = 0;
};

// Modbus register addresses of the sensor.
struct Addresses {
    int laser_operate = 0;
    int target_pose_validity = 0;
    int target_pose_in_device_x = 0;
    int target_pose_in_device_y = 0;
    int target_pose_in_device_z = 0;
    int job_number = 0;
};

struct LaserOffset {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct LaserDeviceConfig {
    Connect connection;
    Addresses addresses;
    int explore_waiting_time = 1;
    std::vector<double> hand_eye_calibration_results;
    double hand_eye_calibration_error = 0.0;
    LaserOffset laser_offset;
};
