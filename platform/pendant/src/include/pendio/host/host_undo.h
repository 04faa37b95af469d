#pragma once
// Undo steps: each recordChanges() keeps only the values its change set or removed.
#include <string>
#include <vector>

#include <pendio/undo_redo_manager.h>

#include "pendio/host/data_store.h"

namespace telm::pendio::host {

// GUI thread only.
class HostUndoRedoManager : public UndoRedoManager {
 public:
  explicit HostUndoRedoManager(DataStore& store) : store_(store) {}
  // A change that records another keeps both steps, the inner one first; the outer step covers
  // what the inner one touched too, so undoing it restores everything the change did.
  void recordChanges(const std::string& name, const std::function<void()>& change) override;

  struct Step {
    std::string name;
    // Each touched value with the value on the other side of the step (see DataStore::Journal).
    DataStore::Journal touched;
  };
  const std::vector<Step>& steps() const { return steps_; }
  // Undo puts the newest step's values back as they were before it; redo re-applies it.
  bool undo();
  bool redo();

 private:
  DataStore& store_;
  std::vector<Step> steps_;
  std::vector<Step> undone_;
};

}  // namespace telm::pendio::host
