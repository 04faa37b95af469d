#pragma once
// The PLC wiring the external-control tests use: standard inputs 0 to 5 ask for add air move,
// add line, add arc, start, reset and stop; outputs 6 and 7 answer success and failure.
#include "weld_config_installation_node.h"

namespace weld_config_test {

inline void wirePlcInOrder(WeldConfigInstallationNode& node) {
    int index = 0;
    for (auto set : {&WeldConfigInstallationNode::set_add_airmove, &WeldConfigInstallationNode::set_add_line,
                     &WeldConfigInstallationNode::set_add_arc, &WeldConfigInstallationNode::set_start_program,
                     &WeldConfigInstallationNode::set_reset_program, &WeldConfigInstallationNode::set_stop_program,
                     &WeldConfigInstallationNode::set_execution_successful,
                     &WeldConfigInstallationNode::set_execution_failed})
        (node.*set)(index++);
}

}  // namespace weld_config_test
