/*
 * Supplies the line-laser installation page: its service shows an empty page with the translated
 * title "LineLaser" and registers each node it builds with the weld model through
 * setInsNodeLaserPtr.
 */
#pragma once
// Placeholder of the line-laser page. The page replaces this file.

#include "placeholder_base.h"

class LineLaserInstallationNodeView : public placeholder::InstallationView {
public:
    using InstallationView::InstallationView;
};

class LineLaserInstallationNode : public placeholder::InstallationNode {
public:
    using InstallationNode::InstallationNode;
};

class LineLaserInstallationNodeService
    : public placeholder::InstallationService<LineLaserInstallationNode, LineLaserInstallationNodeView,
                                              &WeldModel::setInsNodeLaserPtr> {
public:
    // The title is passed untranslated; the base translates it each time a title or view is asked
    // for.
    explicit LineLaserInstallationNodeService(WeldModelPtr weld_model)
        : InstallationService(std::move(weld_model), {"LineLaser", ":/icons/img_setting_line_laser.png"}) {}
};
