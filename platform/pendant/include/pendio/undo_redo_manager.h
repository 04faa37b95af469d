#pragma once
// Undo steps of the program.
#include <functional>
#include <string>

#include <pendio/fwd.h>

namespace telm::pendio {

class UndoRedoManager {
 public:
  virtual ~UndoRedoManager() = default;
  // Runs the change at once and keeps what it did to the data models as one undo step of that name.
  virtual void recordChanges(const std::string& name, const std::function<void()>& change) = 0;
};

}  // namespace telm::pendio
