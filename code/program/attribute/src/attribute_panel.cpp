#include "attribute/attribute_panel.h"

AttributePanel::AttributePanel(WeldingProgramNodeView* view, WeldTreeView* host, QWidget* parent)
    : QWidget(parent), host_(host), inter_view_(view) {}

AttributePanel::~AttributePanel() = default;

void AttributePanel::nodeClicked(WeldTreeItem* node) { cur_node_ = node; }
