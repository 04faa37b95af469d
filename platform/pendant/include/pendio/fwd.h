/*
 * Declares each kit class once and gives it an alias for std::shared_ptr of that class, so headers
 * can pass handles without including the class definitions. RobotProxy lives in another namespace,
 * so its alias is written out by hand after the helper macro is undefined.
 */
#pragma once
// Forward declarations and the shared-handle aliases of the pendant kit.
#include <memory>

class QWidget;

namespace telm::orvo_sdk {
class RobotProxy;
}  // namespace telm::orvo_sdk

namespace telm::pendio {

// Emits the class declaration and its alias together; for example, PENDIO_DECLARE_PTR(Io) gives
// class Io and IoPtr.
#define PENDIO_DECLARE_PTR(T) \
  class T;                    \
  using T##Ptr = std::shared_ptr<T>;

// Order does not matter here: each entry only declares, so a name may appear before its class is
// defined.
PENDIO_DECLARE_PTR(DataModel)
PENDIO_DECLARE_PTR(Io)
PENDIO_DECLARE_PTR(DigitalIo)
PENDIO_DECLARE_PTR(AnalogIo)
PENDIO_DECLARE_PTR(IoModel)
PENDIO_DECLARE_PTR(SystemApi)
PENDIO_DECLARE_PTR(InputValidator)
PENDIO_DECLARE_PTR(KeyboardManager)
PENDIO_DECLARE_PTR(RenderInterface)
PENDIO_DECLARE_PTR(UserInteraction)
PENDIO_DECLARE_PTR(UserInterfaceApi)
PENDIO_DECLARE_PTR(UndoRedoManager)
PENDIO_DECLARE_PTR(ScriptWriter)
PENDIO_DECLARE_PTR(ApplicationApi)
PENDIO_DECLARE_PTR(ProgramApi)
PENDIO_DECLARE_PTR(ProgramCreationContext)
PENDIO_DECLARE_PTR(InstallationCreationContext)
PENDIO_DECLARE_PTR(ViewApiProvider)
PENDIO_DECLARE_PTR(ProgramApiProvider)
PENDIO_DECLARE_PTR(InstallationApiProvider)
PENDIO_DECLARE_PTR(ProgramContributionConfiguration)
PENDIO_DECLARE_PTR(InstallationContributionConfiguration)
PENDIO_DECLARE_PTR(ProgramNodeContribution)
PENDIO_DECLARE_PTR(ProgramNodeView)
PENDIO_DECLARE_PTR(ProgramNodeService)
PENDIO_DECLARE_PTR(InstallationNodeContribution)
PENDIO_DECLARE_PTR(InstallationNodeView)
PENDIO_DECLARE_PTR(InstallationNodeService)

#undef PENDIO_DECLARE_PTR

using RobotProxyPtr = std::shared_ptr<telm::orvo_sdk::RobotProxy>;

}  // namespace telm::pendio
