// The fixed parts of the program node's controller script against golden files, each of which
// also compiles under Lua 5.4.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>

#include "node_cell.h"
#include "script_check.h"
#include "weld_config_installation_node.h"

namespace {

using script_test::goldenMismatch;
using script_test::joined;
using script_test::luaLoadError;
using Contribution = WeldingProgramNodeContribution;

TEST(ScriptText, ExecDialogPerRunModeAndNotification) {
  node_test::Cell cell;
  struct Case {
    Contribution::RunMode mode;
    bool disable_notify;
    const char* golden;
  };
  // Sim and Sim_NoWeave share one golden file per notify setting, so both simulated modes must
  // give the same dialog text; only Common differs.
  const Case cases[] = {
      {Contribution::RunMode_Sim, false, "exec_dialog_sim.lua"},
      {Contribution::RunMode_Sim_NoWeave, false, "exec_dialog_sim.lua"},
      {Contribution::RunMode_Common, false, "exec_dialog_weld.lua"},
      {Contribution::RunMode_Sim, true, "exec_dialog_sim_silent.lua"},
      {Contribution::RunMode_Sim_NoWeave, true, "exec_dialog_sim_silent.lua"},
      {Contribution::RunMode_Common, true, "exec_dialog_weld_silent.lua"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    cell.node()->setWelderState(c.mode);
    cell.model()->getInsNodePtrConfig()->set_disable_run_notify(c.disable_notify);
    // All cases reuse the one cell, so the mode and the notify flag are both set again before each
    // generation.
    const std::string text = joined(cell.node()->generateExecDialogScirpt());
    EXPECT_EQ(goldenMismatch(c.golden, text), "");
    EXPECT_EQ(luaLoadError("local function getOperationalMode() end\n" + text), "");
  }
}

TEST(ScriptText, WithoutTheWeldConfigNodeNotificationsStayOn) {
  node_test::Cell cell;
  cell.node()->setWelderState(Contribution::RunMode_Common);
  // With no welding-config node on the model, the dialog is still generated, with notifications
  // left on.
  cell.model()->setInsNodeConfigPtr(nullptr);
  EXPECT_TRUE(cell.node()->generateExecDialogScirpt().contains("local disable_notify_window = false"));
}

TEST(ScriptText, TipAndHaltPerLevel) {
  // Levels 0, 1, 2 and 7 each have their own golden file. The message holds double quotes, so the
  // goldens also fix how they appear in the Lua text, and the compile check shows they do not
  // break the string.
  for (int level : {0, 1, 2, 7}) {
    SCOPED_TRACE(level);
    const std::string text = joined(Contribution::generateTipAndHaltScript(QStringLiteral("Check the \"torch\""), level));
    EXPECT_EQ(goldenMismatch("tip_halt_" + std::to_string(level) + ".lua", text), "");
    EXPECT_EQ(luaLoadError(text), "");
  }
}

TEST(ScriptText, StopAndPauseHandlers) {
  // The Lua folder setting is read when the script is generated, so it is set for this one call
  // only and removed before the default is checked below.
  qputenv("TELM_WELDING_LUA_DIR", "/opt/cell/lua");
  const std::string text = joined(Contribution::generateEmergencyStopArcExtinguishingScript());
  qunsetenv("TELM_WELDING_LUA_DIR");
  EXPECT_EQ(goldenMismatch("stop_handlers.lua", text), "");
  EXPECT_EQ(luaLoadError("local program_success = false\n" + text), "");
  // The standard folder when the setting is not given.
  EXPECT_EQ(Contribution::generateEmergencyStopArcExtinguishingScript().at(1).toStdString(),
            "package.path = \"/root/telm_ws/extensions/Welding/lua/?.lua;\" .. package.path");
}

TEST(ScriptText, MotionRowsInShortestGeneralFormat) {
  struct Case {
    float value;
    const char* text;
  };
  // The expected texts match %g with six significant digits: 1/3 gives 0.333333, 12345678 gives
  // 1.23457e+07 and 1e-7 gives 1e-07.
  const Case cases[] = {{0.25f, "0.25"}, {1.0f / 3.0f, "0.333333"}, {0.1f, "0.1"},
                        {1e-7f, "1e-07"}, {12345678.0f, "1.23457e+07"}, {0.0f, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SharedParameters p;
    p.share_motion_parameters = {c.value, c.value, c.value, c.value};
    p.blend_radius = c.value;
    p.offset_distance = c.value;
    // back_off_distance is set to 99 so that its absence from the text shows it is not part of the
    // motion table.
    p.back_off_distance = 99.0f;
    const QString t = QString::fromLatin1(c.text);
    const QString motion = Contribution::generateMotionParamJsonStr(p);
    EXPECT_EQ(motion, QStringLiteral("{joint_acc = %1, joint_speed = %1, tool_acc = %1, tool_speed = %1, "
                                     "blend_radius = %1, offset_distance = %1}")
                          .arg(t));
    EXPECT_EQ(luaLoadError("local m = " + motion.toStdString()), "");
  }
  // Each field in its place.
  SharedParameters p;
  // Distinct values pin the output order: acc before speed for both joint and tool, then blend
  // radius, then offset.
  p.share_motion_parameters.joint_speed = 1;
  p.share_motion_parameters.joint_acc = 2;
  p.share_motion_parameters.tool_speed = 3;
  p.share_motion_parameters.tool_acc = 4;
  p.blend_radius = 5;
  p.offset_distance = 6;
  EXPECT_EQ(Contribution::generateMotionParamJsonStr(p),
            "{joint_acc = 2, joint_speed = 1, tool_acc = 4, tool_speed = 3, blend_radius = 5, offset_distance = 6}");
}

}  // namespace
