/*
 * Defines the welder configuration's key lists and its file round trip. Each of the four records
 * names its keys once in visitFields, which toml_fields turns into reads and commented writes; the
 * IO and mapping records read older key names first, so files using them still load. read()
 * rebuilds all four records through loadTable from the parsed file and then writes the file back;
 * write() joins four separately formatted one-table documents and replaces the file through
 * atomic_file.
 */
#include "config/welder_config.h"

#include "config/atomic_file.h"
#include "toml_fields.h"

#include <fstream>

using Self = WelderConfig;

// The parameter is called S because Self names WelderConfig here and is needed in the qualified
// name; tableOf passes a const record, fillFrom a mutable one.
template <typename S, typename Visitor>
void Self::WelderParameter::visitFields(S& self, Visitor&& visit) {
    visit("weld_type", " Weld type / 焊接类型 0:弧焊 1:激光焊", self.weld_type);
    visit("welder_type", " Welder type / 焊机类型 0:奥太 1:麦格米特", self.welder_type);
    visit("communication", " Communication / 通信方式 0:ModbusTcp 1:IO", self.communication);
    visit("working_mode", " Working Mode / 焊机工作模式", self.working_mode);
}

template <typename S, typename Visitor>
void Self::WelderIOParameter::visitFields(S& self, Visitor&& visit) {
    visit("welding_control_io", " Welding control io / 焊接控制IO口 DO_XX", self.welding_control_io);
    visit("gas_control_io", " Gas control io / 送气控制IO口 DO_XX", self.gas_control_io);
    visit("wire_feed_control_io", " Wire feed control io / 送丝控制IO口 DO_XX", self.wire_feed_control_io);
    visit("wire_feed_back_control_io", " Wire feed back control io / 抽丝控制IO口 DO_XX", self.wire_feed_back_control_io);
    visit("given_current_io", " Given current io / 给定电流控制IO口 AOX", self.given_current_io);
    visit("given_voltage_io", " Given voltage io / 给定电压控制IO口 AOX", self.given_voltage_io);
    visit("emer_stop_io", " Emer stop io / 急停控制IO口 DO_XX", self.emer_stop_io);
    visit("ready_state_io", " Welder ready state io / 焊机准备状态 DI_XX", self.ready_state_io);
    visit("arc_stable_io", " Arc stable io / 起弧状态IO口 DI_XX", self.arc_stable_io);
    visit("gas_state_io", " Gas state io / 送气状态IO口 DI_XX", self.gas_state_io);
    visit("wire_feed_state_io", " Wire feed state io / 送丝状态IO口 DI_XX", self.wire_feed_state_io);
    visit("wire_feed_back_state_io", " Wire feed back state io / 抽丝状态IO口 DI_XX", self.wire_feed_back_state_io);
    visit("welding_current_io", " Welding current io / 焊接电流反馈IO口 AIX", self.welding_current_io);
    visit("welding_voltage_io", " Welding voltage io / 焊接电压反馈IO口 AIX", self.welding_voltage_io);
}

template <typename S, typename Visitor>
void Self::WelderCommParameter::visitFields(S& self, Visitor&& visit) {
    visit("id", " Modbus ID", self.id);
    visit("device", " 串口名", self.device);
    visit("baud", " 波特率", self.baud);
    visit("parity", " 校验位", self.parity);
    visit("data_bit", " 数据位", self.data_bit);
    visit("stop_bit", " 停止位", self.stop_bit);
    visit("ip", " IP地址", self.ip);
    visit("port", " 端口", self.port);
}

template <typename S, typename Visitor>
void Self::MappingCuver::visitFields(S& self, Visitor&& visit) {
    visit("given_voltage_simulated", " 给定电压模拟值", self.given_voltage_simulated);
    visit("given_voltage_actual", " 给定电压真实值", self.given_voltage_actual);
    visit("given_current_simulated", " 给定电流模拟值", self.given_current_simulated);
    visit("given_current_actual", " 给定电流真实值", self.given_current_actual);
    visit("welding_voltage_simulated", " 焊机电压模拟值", self.welding_voltage_simulated);
    visit("welding_voltage_actual", " 焊机电压真实值", self.welding_voltage_actual);
    visit("welding_current_simulated", " 焊机电流模拟值", self.welding_current_simulated);
    visit("welding_current_actual", " 焊机电流真实值", self.welding_current_actual);
}

bool Self::WelderParameter::from_toml(const TomlValue& table) { return toml_fields::fillFrom(table, *this); }
TomlValue Self::WelderParameter::into_toml() const { return toml_fields::tableOf(*this); }

// Without a table the older key is not looked at and the defaults stay. Example: welding_state_io
// = 7 with arc_stable_io = 5 gives 5; alone it gives 7; beside arc_stable_io = "x" it still gives
// 7, since the mistyped key is skipped.
bool Self::WelderIOParameter::from_toml(const TomlValue& table) {
    if (!table.is_table()) return false;
    // The older name first, so that a valid current key overrides it.
    toml_fields::read(table, "welding_state_io", arc_stable_io);
    return toml_fields::fillFrom(table, *this);
}
TomlValue Self::WelderIOParameter::into_toml() const { return toml_fields::tableOf(*this); }

bool Self::WelderCommParameter::from_toml(const TomlValue& table) { return toml_fields::fillFrom(table, *this); }
TomlValue Self::WelderCommParameter::into_toml() const { return toml_fields::tableOf(*this); }

// Same scheme for the mapping: current_simulated = [0.0, 5.0] alone fills given_current_simulated,
// and because into_toml writes only the current names, the write-back in read() drops the older
// keys from the file.
bool Self::MappingCuver::from_toml(const TomlValue& table) {
    if (!table.is_table()) return false;
    toml_fields::read(table, "voltage_simulated", given_voltage_simulated);
    toml_fields::read(table, "voltage_actual", given_voltage_actual);
    toml_fields::read(table, "current_simulated", given_current_simulated);
    toml_fields::read(table, "current_actual", given_current_actual);
    return toml_fields::fillFrom(table, *this);
}
TomlValue Self::MappingCuver::into_toml() const { return toml_fields::tableOf(*this); }

namespace {

// Top-level keys of the file; renaming one makes existing files load that record's defaults and
// lose the old table at the next write.
constexpr const char* kParameterTable = "welderParameter";
constexpr const char* kIoTable = "IO";
constexpr const char* kCommunicationTable = "Communication";
constexpr const char* kMappingTable = "MappingCuver";

// A fresh record filled from the named table of the root, when there is one.
template <typename Record>
Record loadTable(const TomlValue& root, const char* name) {
    // Default-constructed, so a missing table, or a value from_toml refuses, yields the record's
    // defaults; from_toml's result is therefore not needed.
    Record record;
    if (root.is_table()) {
        const auto& tables = root.as_table();
        const auto it = tables.find(name);
        if (it != tables.end()) record.from_toml(it->second);
    }
    return record;
}

}  // namespace

WelderConfig::WelderConfig(std::string path) : path_(std::move(path)) {}

void WelderConfig::read() {
    // Right after construction this writes the defaults, so the first read creates the file.
    if (!std::ifstream(path_).good()) write();
    // A parse error throws here, before any of the four members is assigned.
    const TomlValue root = toml_fields::parseFile(path_);

    welder_param_ = loadTable<WelderParameter>(root, kParameterTable);
    welder_io_param_ = loadTable<WelderIOParameter>(root, kIoTable);
    welder_comm_param_ = loadTable<WelderCommParameter>(root, kCommunicationTable);
    mappint_cuver_ = loadTable<MappingCuver>(root, kMappingTable);
    // Its result is ignored: if the write-back fails, memory holds the loaded values while the
    // file keeps its old text.
    write();
}

// The four table names differ, so the joined text parses back as one root holding four tables.
bool WelderConfig::write() const {
    // One document per table keeps the tables in their fixed order.
    const std::string text = toml_fields::format(toml_fields::rootWith(kParameterTable, welder_param_.into_toml())) +
                             toml_fields::format(toml_fields::rootWith(kIoTable, welder_io_param_.into_toml())) +
                             toml_fields::format(toml_fields::rootWith(kCommunicationTable, welder_comm_param_.into_toml())) +
                             toml_fields::format(toml_fields::rootWith(kMappingTable, mappint_cuver_.into_toml()));
    return atomic_file::writeFileAtomically(path_, text);
}
