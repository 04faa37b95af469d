#pragma once
// Undo steps: each recordChanges() keeps the data models before and after its change.
#include <map>
#include <string>
#include <vector>

#include <pendio/undo_redo_manager.h>

#include "pendio/host/data_store.h"

namespace telm::pendio::host {

// GUI thread only.
class HostUndoRedoManager : public UndoRedoManager {
 public:
  explicit HostUndoRedoManager(DataStore& store) : store_(store) {}
  void recordChanges(const std::string& name, const std::function<void()>& change) override;

  struct Step {
    std::string name;
    std::map<std::string, Values> before;
    std::map<std::string, Values> after;
  };
  const std::vector<Step>& steps() const { return steps_; }
  // Undo restores the data models as they were before the newest step; redo re-applies it.
  bool undo();
  bool redo();

 private:
  DataStore& store_;
  std::vector<Step> steps_;
  std::vector<Step> undone_;
};

}  // namespace telm::pendio::host
