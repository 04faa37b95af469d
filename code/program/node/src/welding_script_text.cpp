// The fixed parts of the program node's controller script.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "orvo_sdk/lua_literal.h"
#include "program/welding_program_node_contribution.h"
#include "program/welding_script_settings.h"
#include "weld_config_installation_node.h"
#include "welding_script_text.h"

using telm::orvo_sdk::luaStringLiteral;

namespace welding_script {

namespace {

// Reads an environment variable and falls back when it is unset or set to an empty string, so
// TELM_WELDING_LOG_DIR="" still gives the built-in path; the bytes are decoded with the local
// 8-bit encoding.
QString setting(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    return QString::fromLocal8Bit(value && *value ? value : fallback);
}

// Goes through std::string so that luaStringLiteral can turn Qt text into a quoted Lua string that
// can be spliced into script lines, such as the popup tip and the module search path.
QString lua(const QString& text) { return QString::fromStdString(luaStringLiteral(text.toStdString())); }

}  // namespace

QString logFolder() { return setting("TELM_WELDING_LOG_DIR", "/root/telm_ws/log/welding"); }

// generateEmergencyStopArcExtinguishingScript puts this folder at the front of package.path before
// it requires "welding".
QString moduleFolder() { return setting("TELM_WELDING_LUA_DIR", "/root/telm_ws/extensions/Welding/lua"); }

std::string laserConfigLine(const std::string& json) {
    // The JSON is not parsed here; it is kept as one Lua string in a global, so the script can
    // reach it from any scope.
    return "_G.laser_device_config_ = " + luaStringLiteral(json);
}

// Gives six elements. For example, index 2 with has_laser false gives "weld_seam_index = 2", then
// the literal reply, then a generateAction call that ends ", lang, false) ". The motion text is
// pasted as written, so it must already be a Lua expression, such as the table from
// generateMotionParamJsonStr. run_mode_str and lang must be in scope wherever the block lands.
std::vector<std::string> seamBlock(int index, const std::string& reply, const QString& motion, bool has_laser) {
    return {"do",
            std::string(kSeamIndexVariable) + " = " + std::to_string(index),
            "local json_str = " + luaStringLiteral(reply),
            "local ok, result = welding.generateAction(json_str, run_mode_str, " + motion.toStdString() +
                ", lang, " + (has_laser ? "true" : "false") + ") ",
            "end",
            kBreak};
}

}  // namespace welding_script

QString WeldingProgramNodeContribution::generateMotionParamJsonStr(const SharedParameters& params) {
    const ShareMotionParameters& motion = params.share_motion_parameters;
    auto g = [](float value) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return QString::fromLatin1(text);
    };
    return QStringLiteral("{joint_acc = %1, joint_speed = %2, tool_acc = %3, tool_speed = %4, blend_radius = %5, "
                          "offset_distance = %6}")
        .arg(g(motion.joint_acc), g(motion.joint_speed), g(motion.tool_acc), g(motion.tool_speed),
             g(params.blend_radius), g(params.offset_distance));
}

// Level 0 maps to Warning, 1 to ERROR and any other value to INFO. The TraceLevel member is the
// name in upper case, for example TraceLevel.WARNING with the title "Warning". The timestamp is
// taken before the popup, so only a write made after the popup appears ends the sync() wait. A
// false answer halts the program.
QStringList WeldingProgramNodeContribution::generateTipAndHaltScript(const QString& tip, int level) {
    const QString name = level == 0 ? QStringLiteral("Warning") : level == 1 ? QStringLiteral("ERROR")
                                                                             : QStringLiteral("INFO");
    return {QStringLiteral("sched.sync_program_point()"),
            QStringLiteral("clearNamedVariable(\"_popup_continue_or_stop\")"),
            QStringLiteral("do"),
            QStringLiteral("    local _popup_t = getControlSystemTime()"),
            QStringLiteral("    popup(TraceLevel.%1, \"%2\",%3, 1)").arg(name.toUpper(), name, welding_script::lua(tip)),
            QStringLiteral("    while not variableUpdated(\"_popup_continue_or_stop\", _popup_t) do sync() end"),
            QStringLiteral("    if not getBool(\"_popup_continue_or_stop\", true) then halt() end"),
            QStringLiteral("end")};
}

// run_mode_str starts as "exit". The prompt is skipped when the operational mode is 1, when link
// mode is on or when notifications are disabled, and mode 1 is then used. Otherwise the user's
// integer is taken: 0 halts, and any other value is looked up in run_mode_map. Welding offers only
// index 1; simulation offers indexes 1 and 2.
QStringList WeldingProgramNodeContribution::generateExecDialogScirpt() const {
    const bool welding = getWelderState() == RunMode_Common;
    const auto config = getWeldConfigInstallationNode();
    // Without an installation node, the notify window stays enabled.
    const bool disable_notify = config && config->get_disable_run_notify();
    const QString brk = QString::fromLatin1(welding_script::kBreak);
    QStringList lines{brk, QStringLiteral("local run_mode_map = {"), QStringLiteral("    [0] = \"exit\",")};
    if (welding) {
        lines << QStringLiteral("    [1] = \"raw_path_weld\",");
    } else {
        lines << QStringLiteral("    [1] = \"raw_path_sim\",") << QStringLiteral("    [2] = \"raw_point_sim\",");
    }
    // seamBlock's generateAction call reads run_mode_str, so that name resolves to this local only
    // where these lines come before the seam blocks in an enclosing scope.
    lines << QStringLiteral("}") << QStringLiteral("local run_mode_str = run_mode_map[0]") << brk
          << QStringLiteral("local disable_notify_window = %1")
                 .arg(disable_notify ? QStringLiteral("true") : QStringLiteral("false"))
          << QStringLiteral("local model_type = getOperationalMode()")
          << QStringLiteral("local is_link_mode = isLinkModeEnabled()")
          << QStringLiteral("textmsg(\"[Welding]: model_type:<0:Disabled,1:Automatic,2:Manual> \" .. model_type .. "
                            "\", is_link_mode: \" .. tostring(is_link_mode))")
          << brk << QStringLiteral("if not (model_type == 1 or is_link_mode or disable_notify_window) then")
          << QStringLiteral("  sched.sync_program_point()")
          << QStringLiteral("  clearNamedVariable(\"_weld_user_input_value\")") << QStringLiteral("  do")
          << QStringLiteral("      local _popup_t = getControlSystemTime()")
          << QStringLiteral("      popup(TraceLevel.INFO, \"INFO\", \"\", %1)").arg(welding ? 1002 : 1001)
          << QStringLiteral("      while not variableUpdated(\"_weld_user_input_value\", _popup_t) do sync() end")
          << QStringLiteral("      local var = getInt32(\"_weld_user_input_value\")")
          << QStringLiteral("      textmsg(\"[Welding]: get user input ------>  \" .. var)")
          << QStringLiteral("      if var == 0 then") << QStringLiteral("         halt()") << QStringLiteral("      else")
          << QStringLiteral("         run_mode_str = run_mode_map[var]") << QStringLiteral("      end")
          << QStringLiteral("  end") << QStringLiteral("else") << QStringLiteral("    run_mode_str = run_mode_map[1]")
          << QStringLiteral("end")
          << QStringLiteral("textmsg(\"[Welding]: finally result: ------>  \" .. run_mode_str)") << brk;
    return lines;
}

// Loads the welding module and declares the seam index local at 0. seamBlock assignments then
// update it, and the stop hook reads the latest value. When "rob1" stops, the arc is extinguished
// first. On failure, the TCP pose, the joint positions and the seam index are reported as "{6
// values}|{6 values}|n" through popup 2003, then "false" through popup 2002; on success only
// "true" is sent. A pause also extinguishes the arc.
QStringList WeldingProgramNodeContribution::generateEmergencyStopArcExtinguishingScript() {
    const QString brk = QString::fromLatin1(welding_script::kBreak);
    // In the format line below, QString::arg replaces only %1 with the variable name; the Lua %f
    // and %d specifiers carry no digit and stay untouched.
    const QString seam = QString::fromLatin1(welding_script::kSeamIndexVariable);
    // The module folder goes first on the path, so no other "welding" module can shadow it.
    return {brk,
            QStringLiteral("package.path = %1 .. package.path").arg(welding_script::lua(welding_script::moduleFolder() +
                                                                                       QStringLiteral("/?.lua;"))),
            QStringLiteral("welding = require \"welding\""),
            brk,
            QStringLiteral("local %1 = 0").arg(seam),
            QStringLiteral("function app:call_after_stop(name)"),
            QStringLiteral("      textmsg(\"[Welding]: call_after_stop :is_program_success:  \" .. "
                           "tostring(program_success))"),
            QStringLiteral("    if name == \"rob1\" then"),
            QStringLiteral("        welding.emergencyStopArcExtinguishing()"),
            QStringLiteral("          if not program_success then"),
            QStringLiteral("            local pose =  getTcpPose()"),
            QStringLiteral("            local q =  getJointPositions()"),
            QStringLiteral("            local str = string.format(\"{%f,%f,%f,%f,%f,%f}|{%f,%f,%f,%f,%f,%f}|%d\", "
                           "pose[1], pose[2], pose[3], pose[4], pose[5], pose[6], q[1], q[2], q[3], q[4], q[5], "
                           "q[6], %1)")
                .arg(seam),
            QStringLiteral("            popup(TraceLevel.INFO, \"INFO\", str, 2003)"),
            QStringLiteral("            popup(TraceLevel.INFO, \"INFO\", \"false\", 2002)"),
            QStringLiteral("          else"),
            QStringLiteral("            popup(TraceLevel.INFO, \"INFO\", \"true\", 2002)"),
            QStringLiteral("          end"),
            QStringLiteral("    end"),
            QStringLiteral("end"),
            brk,
            QStringLiteral("function app:call_after_pause(name)"),
            QStringLiteral("    if name == \"rob1\" then"),
            QStringLiteral("        textmsg(\"[Welding]: call_after_pause is_program_success: \" .. "
                           "tostring(program_success))"),
            QStringLiteral("        welding.emergencyStopArcExtinguishing()"),
            QStringLiteral("    end"),
            QStringLiteral("end")};
}
