// Placeholders for the method groups whose areas are not built in yet. Each
// group moves to its own area's registration function when that area lands.

#include <stdexcept>

#include "welding_service/service_param_codecs.h"
#include "welding_service/unavailable_method.h"

namespace welding_service {

void throwMethodUnavailable(const char* method) {
    throw std::runtime_error(std::string(method) + " is not available");
}

void registerProgramSignalMethods(JsonRpcDispatcher& table) {
    addUnavailableMethod<int>(table, "ProgramSignal.setSignalType", {"type"});
    addUnavailableMethod<>(table, "ProgramSignal.getSlaveEvent", {});
    addUnavailableMethod<IoWaypointPort>(table, "ProgramSignal.setIoRecipe", {"ports"});
    addUnavailableMethod<ProgramEvent>(table, "ProgramSignal.InstructionHostRunResult", {"event"});
}

}  // namespace welding_service
