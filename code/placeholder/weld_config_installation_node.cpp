/*
 * Reads and edits the reference points the node keeps in its in-memory list.
 */
#include "weld_config_installation_node.h"

#include <algorithm>

RoadPointSimple WeldConfigInstallationNode::getPtByUuid(const std::string& uuid) const {
    const auto found =
        std::find_if(points_.begin(), points_.end(), [&](const auto& point) { return point.uuid == uuid; });
    // A missing uuid yields a default-built point, which callers treat as absent by its empty
    // name.
    return found == points_.end() ? RoadPointSimple() : *found;
}

void WeldConfigInstallationNode::updatePt(const RoadPointSimple& point) {
    for (auto& stored : points_) {
        // Only the first point with a matching uuid changes; its name and type stay; no match
        // changes nothing.
        if (stored.uuid != point.uuid) continue;
        stored.tcp_pose = point.tcp_pose;
        stored.q = point.q;
        stored.tcp_offset = point.tcp_offset;
        return;
    }
}
