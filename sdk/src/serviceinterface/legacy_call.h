#pragma once
// The call convention of every legacy method that calls the controller: the
// body runs on the caller's thread; an OrvoException it throws is written
// (message and end of line) to standard error and becomes a legacy code.
// Other exceptions pass to the caller.
//
//   int ServiceInterface::robotServiceFoo(double x) {
//     return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
//       return robot.getMotionControl()->foo(x);   // hands the controller's result on
//     });
//   }
//
// A body that returns void yields 0 on success. Bodies compute into locals and
// write the caller's outputs last, so that a failure leaves them untouched
// (void legacy methods simply drop the code).

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "orvo/orvo_exception.h"
#include "orvo/robot_interface.h"

namespace telm {
namespace legacy {

/// The legacy code of an SDK error number.
ORVO_API int legacyCodeOfSdkError(int sdk_code);

/// Writes the exception's text, with every occurrence of `secret` masked, and
/// an end of line to standard error; returns legacyCodeOfSdkError(code).
ORVO_API int reportSdkFailure(const common_interface::OrvoException& e, const std::string& secret = {});

/// Runs `body` under the call convention. `body()` returns int (the result)
/// or void (0). `secret`, when given, never appears in what is written.
template <typename Body>
int legacyCall(Body&& body, const std::string& secret = {}) {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Body&>>) {
      body();
      return 0;
    } else {
      return static_cast<int>(body());
    }
  } catch (const common_interface::OrvoException& e) {
    return reportSdkFailure(e, secret);
  }
}

/// The robot of a login that reached the controller, or an empty pointer.
/// `Holder` is ServiceInterface::PrivateData (anything with robot()).
/// Without it the result is 10004 and nothing is sent; else as legacyCall
/// with body(RobotInterface&).
template <typename Holder, typename Body>
int legacyRobotCall(Holder& holder, Body&& body) {
  const std::shared_ptr<common_interface::RobotInterface> robot = holder.robot();
  if (!robot) return 10004;  // ErrCode_SocketDisconnect
  return legacyCall([&]() { return body(*robot); });
}

}  // namespace legacy
}  // namespace telm
