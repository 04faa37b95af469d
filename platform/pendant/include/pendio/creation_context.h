#pragma once
// Whether a node is made fresh or from stored data.
#include <pendio/fwd.h>

namespace telm::pendio {

enum NodeCreationType : int { NEW = 0, LOAD = 1 };

class ProgramCreationContext {
 public:
  virtual ~ProgramCreationContext() = default;
  virtual NodeCreationType getNodeCreationType() = 0;
};

class InstallationCreationContext {
 public:
  virtual ~InstallationCreationContext() = default;
  virtual NodeCreationType getNodeCreationType() = 0;
};

}  // namespace telm::pendio
