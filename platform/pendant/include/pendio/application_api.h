#pragma once
// The pendant application as a node sees it.
#include <string>

#include <pendio/fwd.h>

namespace telm::pendio {

class ApplicationApi {
 public:
  virtual ~ApplicationApi() = default;
  // The live installation node whose service was registered under that "Name", or none.
  virtual InstallationNodeContributionPtr getInstallationNode(const std::string& typeName) = 0;
  // The logged-in robot link; none when the pendant has no controller.
  virtual RobotProxyPtr getRobotProxy() = 0;
  virtual IoModelPtr getIoModel() = 0;
};

class ProgramApi : public ApplicationApi {
 public:
  virtual UndoRedoManagerPtr getUndoRedoManager() = 0;
};

}  // namespace telm::pendio
