/*
 * Three pure interfaces, each pairing getSystemApi with one more API. ViewApiProvider adds the
 * user-interface API, ProgramApiProvider adds ProgramApi, which also offers getUndoRedoManager,
 * and InstallationApiProvider adds a plain ApplicationApi through getInstallationApi.
 */
#pragma once
// What the host hands to services, nodes and views.
#include <pendio/application_api.h>
#include <pendio/fwd.h>
#include <pendio/system_api.h>
#include <pendio/user_interaction.h>

namespace telm::pendio {

class ViewApiProvider {
 public:
  virtual ~ViewApiProvider() = default;
  virtual SystemApiPtr getSystemApi() = 0;
  virtual UserInterfaceApiPtr getUserInterfaceApi() = 0;
};

class ProgramApiProvider {
 public:
  virtual ~ProgramApiProvider() = default;
  virtual ProgramApiPtr getProgramApi() = 0;
  virtual SystemApiPtr getSystemApi() = 0;
};

class InstallationApiProvider {
 public:
  virtual ~InstallationApiProvider() = default;
  virtual ApplicationApiPtr getInstallationApi() = 0;
  virtual SystemApiPtr getSystemApi() = 0;
};

}  // namespace telm::pendio
