#pragma once
// The transport interface under ScriptClient; the TCP and Unix-socket
// connectors implement it. Results and threads as documented on ScriptClient.

#include <functional>
#include <string>

#include "orvo/log.h"
#include "orvo/orvo_export.h"
#include "orvo_sdk/script.h"

namespace telm {
namespace orvo_sdk {

class ORVO_API ConnectorScript {
 public:
  virtual ~ConnectorScript();

  virtual void setLogHandler(LogHandler handler) = 0;
  virtual int connect(const std::string& ip, int port) = 0;
  virtual bool hasConnected() = 0;
  virtual int login(const std::string& usrname, const std::string& passwd) = 0;
  virtual bool hasLogined() = 0;
  virtual int logout() = 0;
  virtual int disconnect() = 0;
  virtual int sendFile(const std::string& path) = 0;
  virtual int sendString(const std::string& script) = 0;
  virtual int send(const std::string& chunck_name, std::function<int(ScriptWriter&)> cb) = 0;
  virtual int subscribeVariableUpdate(ScriptClient::VariableUpdateCallback cb) = 0;
  virtual int subscribeScriptError(ScriptClient::ScriptErrorCallback cb) = 0;
  virtual int subscribeScriptError(ScriptClient::ScriptErrorTracebackCallback cb) = 0;
  virtual int setEventHandler(ScriptClient::EventCallback cb) = 0;
};

}  // namespace orvo_sdk
}  // namespace telm
