#pragma once
// The seam editor as the pendant shows it: the program node's view inside a kit Host with the
// real installation pages, the host's page area shown, a new seam open on the editor page.
#include <QEvent>
#include <QList>
#include <QWidget>
#include <QStringList>
#include <vector>

#include "editor/project_form.h"
#include "node_cell.h"
#include "tree/wnode_item.h"

class WeldTreeEngine;

namespace editor_test {

class Editor {
 public:
  explicit Editor(node_test::Cell::Options options = {});
  // Saves the host's data file and builds host and view again over it (LOAD); no seam is opened.
  void restart();

  WeldTreeEngine* engine() const;
  QList<WeldTreeItem*> items() const;
  std::vector<WeldNodeType> kinds() const;
  std::shared_ptr<WeldNodeInfo> node(int row) const { return items().at(row)->getData(); }
  // Highlights the row as a click does; -1 clears the highlight.
  void select(int row);
  // Adds the kinds one after the other at the end; false when one was refused.
  bool append(const std::vector<WeldNodeType>& kinds);
  telm::pendio::host::HostUserInteraction& host() { return cell.host().interaction(); }
  // Lets queued work and the host's answers run.
  static void settle();

 private:
  void showProgramPage();

 public:

  node_test::Cell cell;
  WeldingProgramNodeView* view = nullptr;
  ProjectForm* form = nullptr;
};

// Counts the show and hide steps of a widget (the sensor's identify form), whether or not its
// window is on screen.
class FormWatch : public QObject {
 public:
  explicit FormWatch(QWidget* form) : form_(form) { form_->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ShowToParent) ++shown;
    if (event->type() == QEvent::HideToParent) ++hidden;
    return false;
  }
  bool visible() const { return !form_->isHidden(); }
  int shown = 0;
  int hidden = 0;

 private:
  QWidget* form_;
};

// The texts of the toasts shown since the last call (in no particular order); the toasts are closed.
QStringList takeToasts();

}  // namespace editor_test
