// The four "ProgramSignal." remote methods, bound to one external-control link
// that lives as long as the method table.

#include <memory>

#include "common/metatype/program_event_json.h"
#include "signal/program_signal.h"
#include "uuid.h"
#include "welding_service/method_groups.h"

namespace welding_service {

void registerProgramSignalMethods(JsonRpcDispatcher& table) {
    const auto signal = std::make_shared<ProgramSignal>(&get_uuid);
    table.addMethod("ProgramSignal.setSignalType", {"type"}, [signal](int type) { return signal->setSignalType(type); });
    table.addMethod("ProgramSignal.getSlaveEvent", {}, [signal] { return signal->getSlaveEvent(); });
    table.addMethod("ProgramSignal.setIoRecipe", {"ports"},
                    [signal](const IoWaypointPort& ports) { return signal->setIoRecipe(ports); });
    table.addMethod("ProgramSignal.InstructionHostRunResult", {"event"},
                    [signal](const ProgramEvent& event) { return signal->InstructionHostRunResult(event); });
}

}  // namespace welding_service
