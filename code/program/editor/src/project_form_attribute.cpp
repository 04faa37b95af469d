// The attribute panel's part of the seam editor page.
#include <QVBoxLayout>

#include "attribute/attribute_view_form.h"
#include "editor/project_form.h"
#include "tree/wtree_view.h"

// Lays the attribute view into the container, with zero margins, as its only widget;
// connectAttributePanel connects to the panel made here, so it needs this to have run.
void ProjectForm::createAttributePanel(QWidget* container) {
  auto* layout = new QVBoxLayout(container);
  layout->setContentsMargins(0, 0, 0, 0);
  attribute_panel_ = new AttributeViewForm(inter_view_, weld_flow_, container);
  layout->addWidget(attribute_panel_);
}

void ProjectForm::connectAttributePanel() {
  connect(weld_flow_, &WeldTreeView::sigWTreeClicked, attribute_panel_, &AttributeViewForm::slot_node_clicked);
}

// Does nothing before createAttributePanel.
void ProjectForm::showAttributes(WeldTreeItem* item) {
  if (attribute_panel_) attribute_panel_->slot_node_clicked(item);
}
