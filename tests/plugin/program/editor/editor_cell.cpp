/*
 * Drives the seam editor for tests. The constructor wraps a node_test::Cell, shows the host's
 * program page, caches the program node's view and its project form, and opens a new seam. restart
 * rebuilds the cell and shows the page again, without opening a seam. select and append act
 * through the tree engine, the way clicks do, and settle lets queued events run. takeToasts
 * collects the text of the toasts on screen and closes them.
 */
#include "editor_cell.h"

#include <QApplication>
#include <QLabel>

#include "component/toast_form.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_view.h"

namespace editor_test {

Editor::Editor(node_test::Cell::Options options) : cell(std::move(options)) {
  showProgramPage();
  // With no program page the view stays null, and then no seam is opened and form is null.
  if (view) view->onNewProject("seam 1");
  settle();
}

void Editor::restart() {
  cell.restart();
  showProgramPage();
}

void Editor::showProgramPage() {
  auto& host = cell.host();
  host.pageArea()->show();
  for (std::size_t i = 0; i < host.pages().size(); ++i)
    if (host.pages()[i].program) host.showPage(int(i));
  view = cell.view();
  form = view ? view->getProjectForm() : nullptr;
  settle();
}

WeldTreeEngine* Editor::engine() const { return form->weldTreeView()->getWeldTreeEngine(); }

QList<WeldTreeItem*> Editor::items() const { return engine()->getAllWeldTreeItem(); }

std::vector<WeldNodeType> Editor::kinds() const {
  std::vector<WeldNodeType> out;
  for (WeldTreeItem* item : items()) out.push_back(item->nodeType());
  return out;
}

void Editor::select(int row) {
  WeldTreeItem* highlighted = engine()->getHighlightedItem();
  if (row < 0) {
    // Activating the highlighted item again clears the highlight.
    if (highlighted) engine()->onItemActivated(highlighted);  // a click on the selected row clears it
  } else if (items().at(row) != highlighted) {
    engine()->onItemActivated(items().at(row));
  }
  settle();
}

bool Editor::append(const std::vector<WeldNodeType>& kinds) {
  for (WeldNodeType kind : kinds) {
    // The highlight is cleared before each add so the new node goes at the end, not next to a
    // selected row.
    select(-1);
    if (!form->addWeldNode(kind, false)) return false;
  }
  settle();
  return true;
}

void Editor::settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QStringList takeToasts() {
  QApplication::processEvents();
  QStringList texts;
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* toast = qobject_cast<ToastForm*>(widget);
    if (!toast || toast->isHidden()) continue;
    for (QLabel* label : toast->findChildren<QLabel*>())
      if (!label->text().isEmpty()) texts << label->text();
    toast->close();
    toast->hide();
  }
  return texts;
}

}  // namespace editor_test
