// The attribute panel's part of the seam editor page.
#include <QVBoxLayout>

#include "editor/project_form.h"

void ProjectForm::createAttributePanel(QVBoxLayout*) {}

void ProjectForm::connectAttributePanel() {}

void ProjectForm::showAttributes(WeldTreeItem*) {}
