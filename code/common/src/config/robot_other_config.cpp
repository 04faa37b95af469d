/*
 * Keeps the robot's basic settings as one named table of a TOML file.
 * RobotBasicConfig::visitFields names each key, its comment and its field once, and from_toml and
 * into_toml pass that list to toml_fields, so a field is always read and written under the same
 * key. read() creates the file from the current values when it can't be opened, parses it and
 * swaps in a record rebuilt from the table; write() formats the record under the table name and
 * replaces the file through atomic_file.
 */
#include "config/robot_other_config.h"

#include "config/atomic_file.h"
#include "toml_fields.h"

#include <fstream>

// One list serves both directions: tableOf calls it with a const record, fillFrom with a mutable
// one. Adding a field here is enough for it to be read and written; renaming a key makes existing
// files fall back to the default for that field.
template <typename Self, typename Visitor>
void RobotOtherConfig::RobotBasicConfig::visitFields(Self& self, Visitor&& visit) {
    visit("tcp_offset", "tcp offset / TCP 偏移", self.tcp_offset);
    visit("mass", "mass / 重量", self.mass);
    visit("center_of_gravity", "center of gravity / 重心", self.center_of_gravity);
    visit("enable_button", "Button Enable / 使能物理按钮添加路点", self.enable_button);
    visit("add_point_button_io", "Add point io / 添加路点按钮对应的工具IO索引", self.add_point_button_io);
    visit("select_point_type_io", "Change point type io / 选择路点类型对应的工具IO索引", self.select_point_type_io);
    visit("enable_multi_channel", "Multi Channel Enable / 启用多层多道功能", self.enable_multi_channel);
    visit("enable_spot_welding", "enable spot welding / 点焊配置使能", self.enable_spot_welding);
    visit("spot_welding_time", "spot welding time / 点焊时间", self.spot_welding_time);
    visit("enable_intermittent_welding", " enable intermittent welding  / 间断焊使能", self.enable_intermittent_welding);
    visit("intermittent_welding_type", "intermittent welding type / 间断焊接模式", self.intermittent_welding_type);
    visit("welding_length", "welding length / 间断焊焊接长度", self.welding_length);
    visit("non_welding_length", "non welding length / 间断焊不焊接长度", self.non_welding_length);
    visit("enable_dynamic_welding_parameters", "enable dynamic welding parameters / 动态焊接参数使能",
          self.enable_dynamic_welding_parameters);
    visit("enable_welding_voltage", "enable welding voltage / 焊接电压使能", self.enable_welding_voltage);
    visit("enable_welding_current", "enable welding current / 焊接电流使能", self.enable_welding_current);
    visit("enable_discharge_extinction_voltage", "enable discharge extinction voltage / 熄弧电压使能",
          self.enable_discharge_extinction_voltage);
    visit("enable_arc_extinguishing_current", "enable arc extinguishing current / 熄弧电流使能",
          self.enable_arc_extinguishing_current);
    visit("enable_laser", "enable lasers / 激光使能", self.enable_laser);
    visit("laser_brand", "enable brand / 激光品牌", self.laser_brand);
    visit("device_ip", "device ip / 设备 ip", self.device_ip);
    visit("device_port", "device port / 设备端口号", self.device_port);
    visit("task_number", "task number / 任务编号", self.task_number);
    visit("laser_offset_value", "laser offset value / 激光偏移值", self.laser_offset_value);
    visit("hand_eye_results", "hand eye results / 手眼结果", self.hand_eye_results);
    visit("filter_type", "filter type / 滤波类型", self.filter_type);
    visit("reference_frame", "reference frame / 参考坐标系", self.reference_frame);
    visit("hold_time", "hold time / 保持时间", self.hold_time);
    visit("until_speed", "until speed / 探寻速度", self.until_speed);
    visit("compensation_period", "compensation period / 补偿周期", self.compensation_period);
    visit("preheating_speed", "preheating speed / 预热速度", self.preheating_speed);
}

// False only when the value is not a table; a single missing or mistyped key just keeps its
// default and does not change the result.
bool RobotOtherConfig::RobotBasicConfig::from_toml(const TomlValue& table) {
    return toml_fields::fillFrom(table, *this);
}

TomlValue RobotOtherConfig::RobotBasicConfig::into_toml() const { return toml_fields::tableOf(*this); }

RobotOtherConfig::RobotOtherConfig(std::string path) : path_(std::move(path)) {}

void RobotOtherConfig::read() {
    // Right after construction this writes the defaults, so the first read creates the file.
    if (!std::ifstream(path_).good()) write();
    // A malformed file throws here, before robot_base_config_ is touched, so the record keeps its
    // previous values.
    const TomlValue root = toml_fields::parseFile(path_);

    // A fresh record rather than the current one: keys absent from the file return to their
    // defaults instead of keeping earlier in-memory values.
    RobotBasicConfig loaded;
    if (root.is_table()) {
        const auto& tables = root.as_table();
        const auto it = tables.find(kTableName);
        // A "Base config" that is no table leaves the defaults as a whole.
        if (it != tables.end()) loaded.from_toml(it->second);
    }
    // No write follows, so extra or mistyped keys stay in the file until the next write().
    robot_base_config_ = std::move(loaded);
}

bool RobotOtherConfig::write() const {
    const TomlValue root = toml_fields::rootWith(kTableName, robot_base_config_.into_toml());
    return atomic_file::writeFileAtomically(path_, toml_fields::format(root));
}
