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
// A method whose backing object is missing answers "internal server error:
// <name> is not available".

#include <stdexcept>
#include <string>

#include "welding_service/jsonrpc_dispatcher.h"

namespace welding_service {

class WelderManager;

// "getWeldSeamInstruction", "calibrateHandEye".
void registerWeldSeamMethods(JsonRpcDispatcher& table);
// The nine "Welder." methods, bound to the manager without owning it.
void registerWelderMethods(JsonRpcDispatcher& table, WelderManager* welder);
// The four "ProgramSignal." methods.
void registerProgramSignalMethods(JsonRpcDispatcher& table);

// Thrown by a method whose backing object is missing: the call ends with -32603.
[[noreturn]] inline void throwMethodUnavailable(const char* method) {
    throw std::runtime_error(std::string(method) + " is not available");
}

}  // namespace welding_service
