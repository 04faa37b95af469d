#pragma once
// Folders the program node's script generation uses, as plug-in settings: the environment
// variable when it is set and not empty, else the cell's standard folder.
#include <QString>

namespace welding_script {

// Where "weld_before.json" and "weld_after.json" are written:
// $TELM_WELDING_LOG_DIR, default "/root/telm_ws/log/welding".
QString logFolder();
// Where the controller finds the Lua module "welding":
// $TELM_WELDING_LUA_DIR, default "/root/telm_ws/extensions/Welding/lua".
QString moduleFolder();

}  // namespace welding_script
