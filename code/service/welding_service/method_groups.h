#pragma once
// The remote methods come in groups, each owned by the area that implements
// it. An area plugs its methods in with one registration function below; the
// service calls them in this order, which is the order of the method table.
//
//   void registerWelderMethods(JsonRpcDispatcher& table, WelderManager* welder) {
//       table.addMethod("Welder.setWeldingMachineType", {"type"},
//                       [welder](const std::string& type) { return welder->setWeldingMachineType(type); });
//       ...
//   }
//
// Until an area is built, a placeholder registers its methods with their exact
// names and parameters; they answer "internal server error: <name> is not
// available".

#include "welding_service/jsonrpc_dispatcher.h"

namespace welding_service {

class WelderManager;

// "getWeldSeamInstruction", "calibrateHandEye".
void registerWeldSeamMethods(JsonRpcDispatcher& table);
// The nine "Welder." methods, bound to the manager without owning it.
void registerWelderMethods(JsonRpcDispatcher& table, WelderManager* welder);
// The four "ProgramSignal." methods.
void registerProgramSignalMethods(JsonRpcDispatcher& table);

// Thrown by a placeholder method: the call ends with -32603.
[[noreturn]] void throwMethodUnavailable(const char* method);

}  // namespace welding_service
