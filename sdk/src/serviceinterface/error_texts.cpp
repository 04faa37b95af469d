// Texts of the legacy result codes.

#include "serviceinterface/error_texts.h"

#include <map>

#include "serviceinterface.h"

using namespace orvo_robot_namespace;

// Looks the number up in a table keyed by the legacy code constants and returns a copy of its
// text; a number with no entry gives an empty string rather than an error.
std::string telm::legacy::errorText(int code) {
  // Built once, before the first lookup returns (thread-safe static initialisation).
  static const std::map<int, const char*> texts = {
      {ErrnoSucc, "Success."},
      {ErrCode_Base, "Error number base value."},
      {ErrCode_Failed, "Failed."},
      {ErrCode_ParamError, "Parameter error."},
      {ErrCode_ConnectSocketFailed, "Socket connect failed."},
      {ErrCode_SocketDisconnect, "Socket disconnect."},
      {ErrCode_CreateRequestFailed, "Create request failed."},
      {ErrCode_RequestRelatedVariableError, "Internal variable error."},
      {ErrCode_RequestTimeout, "Request timeout."},
      {ErrCode_SendRequestFailed, "Send request error."},
      {ErrCode_ResponseInfoIsNULL, "Response is NULL."},
      {ErrCode_ResolveResponseFailed, "Resolve response failed."},
      {ErrCode_FkFailed, "forward kin failed."},
      {ErrCode_IkFailed, "inverse kin failed."},
      {ErrCode_ToolCalibrateError, "Tool calibration error."},
      {ErrCode_ToolCalibrateParamError, "Tool calibration parameter error."},
      {ErrCode_CoordinateSystemCalibrateError, "Coordinate system calibration error."},
      {ErrCode_BaseToUserConvertFailed, "Base coordinate to user coordinate error."},
      {ErrCode_UserToBaseConvertFailed, "User coordinate to base coordinate error."},
      {ErrCode_MotionRelatedVariableError, "Motion-related variable error."},
      {ErrCode_MotionRequestFailed, "Motion-related request error."},
      {ErrCode_CreateMotionRequestFailed, "Motion-related create request error."},
      {ErrCode_MotionInterruptedByEvent, "The movement was interrupted by the event."},
      {ErrCode_MotionWaypointVetorSizeError, "Waypoint vector length issue."},
      {ErrCode_ResponseReturnError, "There is an error message in the response."},
      {ErrCode_RealRobotNoExist, "Real robotic arm does not exist."},
      {ErrCode_moveControlSlowStopFailed, "call slowStop return error."},
      {ErrCode_moveControlFastStopFailed, "call fastStop return error."},
      {ErrCode_moveControlPauseFailed, "call pause return error."},
      {ErrCode_moveControlContinueFailed, "call continue return error."},
  };
  // A std::map built from a brace list keeps the first pair for a repeated key, so if two of the
  // constants above share a number, the earlier text is the one returned.
  const auto found = texts.find(code);
  // The stored pointers refer to string literals, which last for the whole program, so building
  // the result from them is valid on every call.
  return found == texts.end() ? std::string() : std::string(found->second);
}

// The enum value is passed on as its int number and the method adds nothing, so unknown codes also
// give an empty string here.
std::string ServiceInterface::getErrDescByCode(RobotErrorCode code) { return telm::legacy::errorText(code); }
