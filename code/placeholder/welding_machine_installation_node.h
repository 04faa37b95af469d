/*
 * Supplies the welding-machine installation page: an empty page titled "Welding Machine", whose
 * nodes keep their creation arguments and are registered with the weld model through
 * setInsNodeWeldMachinePtr once built.
 */
#pragma once
// Placeholder of the welding-machine page. The page replaces this file.

#include "placeholder_base.h"

class WeldingMachineInstallationNodeView : public placeholder::InstallationView {
public:
    using InstallationView::InstallationView;
};

class WeldingMachineInstallationNode : public placeholder::InstallationNode {
public:
    using InstallationNode::InstallationNode;
};

class WeldingMachineInstallationNodeService
    : public placeholder::InstallationService<WeldingMachineInstallationNode, WeldingMachineInstallationNodeView,
                                              &WeldModel::setInsNodeWeldMachinePtr> {
public:
    // The untranslated title and icon path go into PageInfo; the base translates the title on each
    // request.
    explicit WeldingMachineInstallationNodeService(WeldModelPtr weld_model)
        : InstallationService(std::move(weld_model), {"Welding Machine", ":/icons/img_setting_welder.png"}) {}
};
