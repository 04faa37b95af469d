#pragma once
// Placeholder of the weld-config page (external control, reference points):
// the reference points over an in-memory list, as the weld model uses them.
// The page replaces this file.

#include <vector>

#include "placeholder_base.h"

class WeldConfigInstallationNodeView : public placeholder::InstallationView {
public:
    using InstallationView::InstallationView;
};

class WeldConfigInstallationNode : public placeholder::InstallationNode {
public:
    using InstallationNode::InstallationNode;
    // A copy of the stored point with that uuid, or a default point (empty name).
    RoadPointSimple getPtByUuid(const std::string& uuid) const;
    // Overwrites pose, joints and tool offset of the stored point with the same uuid.
    void updatePt(const RoadPointSimple& point);
    void addPt(const RoadPointSimple& point) { points_.push_back(point); }
    const std::vector<RoadPointSimple>& getAllPts() const { return points_; }

private:
    std::vector<RoadPointSimple> points_;
};

class WeldConfigInstallationNodeService
    : public placeholder::InstallationService<WeldConfigInstallationNode, WeldConfigInstallationNodeView,
                                              &WeldModel::setInsNodeConfigPtr> {
public:
    explicit WeldConfigInstallationNodeService(WeldModelPtr weld_model)
        : InstallationService(std::move(weld_model), {"Welding Config", "icon:node-planes.png"}) {}
};
