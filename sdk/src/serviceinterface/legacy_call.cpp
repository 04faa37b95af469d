/*
 * Turns SDK failures into legacy codes: legacyCodeOfSdkError maps error numbers, and
 * reportSdkFailure, reached from legacyCall's catch, writes the exception text to standard error
 * with a secret masked, then maps its code.
 */
#include "serviceinterface/legacy_call.h"

#include <cstdio>

#include "OrvoRobotMetaType.h"

namespace telm {
namespace legacy {

using namespace orvo_robot_namespace;

int legacyCodeOfSdkError(int sdk_code) {
  switch (sdk_code) {
    case common_interface::EC_DISCONNECTED:
    case common_interface::EC_NOT_LOGINED:
      return ErrCode_SocketDisconnect;
    case common_interface::EC_INVAL_SOCKET:
      return ErrCode_ConnectSocketFailed;
    case common_interface::EC_RECV_TIMEOUT:
      return ErrCode_RequestTimeout;
    case common_interface::EC_RECV_ERROR:
      return ErrCode_ResolveResponseFailed;
    default:  // busy, send failure and every other number
      return ErrCode_SendRequestFailed;
  }
}

int reportSdkFailure(const common_interface::OrvoException& e, const std::string& secret) {
  std::string text = e.what();
  if (!secret.empty()) {
    // The search resumes 3 past the match, the length of ***, so the mask is never searched again:
    // secret ab in xabab gives x******.
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) {
      text.replace(at, secret.size(), "***");
    }
  }
  text += '\n';
  std::fputs(text.c_str(), stderr);  // one write keeps the line whole
  std::fflush(stderr);
  return legacyCodeOfSdkError(e.code());
}

}  // namespace legacy
}  // namespace telm
