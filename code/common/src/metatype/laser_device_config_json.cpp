/*
 * Writes the laser device configuration to JSON objects: the connection, the register addresses,
 * the laser offset and the whole configuration that holds them. Each writer builds its object
 * apart inside assignReported, so a JSON error is printed with the function's signature and leaves
 * the target as it was.
 */
#include "common/metatype/laser_device_config_json.h"

#include "json_write.h"

using nlohmann::json;
using weld_json::assignReported;

void to_json(json& j, const Connect& c) {
    assignReported(j, "void to_json(nlohmann::json&, const Connect&)", [&] {
        return json{{"ip_port", c.ip_port}, {"slave_num", c.slave_num}};
    });
}

void to_json(json& j, const Addresses& a) {
    assignReported(j, "void to_json(nlohmann::json&, const Addresses&)", [&] {
        json o = json::object();
        o["laser_operate"] = a.laser_operate;
        o["target_pose_validity"] = a.target_pose_validity;
        o["target_pose_in_device_x"] = a.target_pose_in_device_x;
        o["target_pose_in_device_y"] = a.target_pose_in_device_y;
        o["target_pose_in_device_z"] = a.target_pose_in_device_z;
        o["job_number"] = a.job_number;
        return o;
    });
}

void to_json(json& j, const LaserOffset& o) {
    assignReported(j, "void to_json(nlohmann::json&, const LaserOffset&)", [&] {
        return json{{"x", o.x}, {"y", o.y}, {"z", o.z}};
    });
}

void to_json(json& j, const LaserDeviceConfig& c) {
    assignReported(j, "void to_json(nlohmann::json&, const LaserDeviceConfig&)", [&] {
        json o = json::object();
        // Each part writer catches its own error, so a failing part leaves its member as the null
        // that operator[] created while the rest is still written.
        to_json(o["connection"], c.connection);
        to_json(o["addresses"], c.addresses);
        o["explore_waiting_time"] = c.explore_waiting_time;
        o["hand_eye_calibration_results"] = c.hand_eye_calibration_results;
        o["hand_eye_calibration_error"] = c.hand_eye_calibration_error;
        to_json(o["laser_offset"], c.laser_offset);
        return o;
    });
}
