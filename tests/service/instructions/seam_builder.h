/*
 * Builds weld nodes for tests: node places the pose at (x, y, 0.3) with a fixed orientation and
 * makes the first joint equal to the line number, so a test can tell which node's joints seeded a
 * solve. skill makes a craft parameter with the given current and voltage, and weldNode attaches a
 * fresh 200 A / 20 V one to a node.
 */
#pragma once
// Weld nodes for tests: poses along x, joints that carry the line number.

#include <memory>
#include <vector>

#include "common/metatype/weld_flow.h"

namespace instructions_test {

inline WeldNodeInfo node(WeldNodeType type, std::size_t line, double x = 0.0, double y = 0.0) {
    WeldNodeInfo n;
    n.node_type = type;
    n.line_no = line;
    n.tcp_pose = {x, y, 0.3, 3.14, 0.0, 0.0};
    n.q = {double(line), 0.1, 0.2, 0.3, 0.4, 0.5};
    n.tcp_offset = {0, 0, 0.2, 0, 0, 0};
    return n;
}

inline std::shared_ptr<CraftParam> skill(double current, double voltage) {
    auto s = std::make_shared<CraftParam>();
    s->current = current;
    s->voltage = voltage;
    s->welding_speed = 0.01;
    return s;
}

inline WeldNodeInfo weldNode(WeldNodeType type, std::size_t line, double x, double y = 0.0) {
    WeldNodeInfo n = node(type, line, x, y);
    // Each call makes its own skill, so editing one node's skill touches another only when a test
    // copies the pointer.
    n.skill_param_ptr = skill(200, 20);
    return n;
}

}  // namespace instructions_test
