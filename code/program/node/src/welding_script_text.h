#pragma once
// Pieces of the controller script that the program node writes around its seams.
#include <QString>
#include <string>
#include <vector>

namespace welding_script {

// The break element: a line feed followed by a carriage return.
inline constexpr char kBreak[] = "\n\r";
// The script variable that tells which seam runs (1 = first, 0 = none yet).
inline constexpr char kSeamIndexVariable[] = "weld_seam_index";

// The sensor configuration line: the JSON text as one Lua string.
std::string laserConfigLine(const std::string& json);
// One seam in its own block (so that no number of seams exhausts the chunk's locals): "do",
// the seam number, the reply text as a Lua string, the module call, "end", a break element.
std::vector<std::string> seamBlock(int index, const std::string& reply, const QString& motion, bool has_laser);

}  // namespace welding_script
