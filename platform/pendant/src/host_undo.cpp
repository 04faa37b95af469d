#include "pendio/host/host_undo.h"

#include "pendio/host/gui_thread.h"

namespace telm::pendio::host {

void HostUndoRedoManager::recordChanges(const std::string& name, const std::function<void()>& change) {
  checkGuiThread("UndoRedoManager::recordChanges");
  Step step{name, store_.snapshot(), {}};
  if (change) change();  // the caller's own exception goes back to the caller; no step is kept
  step.after = store_.snapshot();
  steps_.push_back(std::move(step));
  undone_.clear();
}

bool HostUndoRedoManager::undo() {
  if (steps_.empty()) return false;
  store_.restore(steps_.back().before);
  undone_.push_back(std::move(steps_.back()));
  steps_.pop_back();
  return true;
}

bool HostUndoRedoManager::redo() {
  if (undone_.empty()) return false;
  store_.restore(undone_.back().after);
  steps_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  return true;
}

}  // namespace telm::pendio::host
