/*
 * Keeps undo and redo stacks of named steps, each holding the journal of values its change
 * touched. Undo and redo call store_.trade on the top step's journal and move that step to the
 * other stack, so the two stacks stay in strict order.
 */
#include "pendio/host/host_undo.h"

#include "pendio/host/gui_thread.h"

namespace telm::pendio::host {

void HostUndoRedoManager::recordChanges(const std::string& name, const std::function<void()>& change) {
  checkGuiThread("UndoRedoManager::recordChanges");
  Step step{name, {}};
  {
    const DataStore::JournalScope journal(store_, step.touched);
    if (change) change();  // the caller's own exception goes back to the caller; no step is kept
  }
  steps_.push_back(std::move(step));
  // A new change makes the undone steps stale, because trading their journals would overwrite the
  // values this change wrote.
  undone_.clear();
}

bool HostUndoRedoManager::undo() {
  if (steps_.empty()) return false;
  store_.trade(steps_.back().touched);
  undone_.push_back(std::move(steps_.back()));
  steps_.pop_back();
  return true;
}

bool HostUndoRedoManager::redo() {
  if (undone_.empty()) return false;
  store_.trade(undone_.back().touched);
  steps_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  return true;
}

}  // namespace telm::pendio::host
