#pragma once
// The host's robot IO: standard, configurable and tool IO with values a test can set.
//
// Model order and default names (display names start equal to them):
//   standard_input_0..15, standard_output_0..15, standard_analog_input_0..1,
//   standard_analog_output_0..1, configurable_input_0..15, configurable_output_0..15,
//   tool_input_0..3, tool_output_0..3, tool_analog_input_0..1.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pendio/io_model.h>

namespace telm::pendio::host {

// Where values live: in memory, or (with a logged-in controller) on the robot.
class IoBackend {
 public:
  virtual ~IoBackend() = default;
  virtual bool readDigital(IoInterfaceType kind, bool input, int index, bool& value) = 0;
  virtual bool writeDigital(IoInterfaceType kind, int index, bool value) = 0;
  virtual bool readAnalog(IoInterfaceType kind, bool input, int index, double& value) = 0;
  virtual bool writeAnalog(IoInterfaceType kind, int index, double value) = 0;
};

class HostIo;

// GUI thread only.
class HostIoModel : public IoModel {
 public:
  HostIoModel();
  std::vector<IoPtr> getIos(const IoFilter& filter) override;
  IoPtr getIo(const std::string& displayName) override;

  // Test hooks. rename() makes the IO of that default name show a new display name.
  bool rename(const std::string& defaultName, const std::string& displayName);
  // Sets any IO, inputs included (the robot's side of an input).
  bool setDigital(const std::string& displayName, bool value);
  bool setAnalog(const std::string& displayName, double value);
  // The analog channels' modes (default: every standard analog channel in voltage mode).
  IoConfigure analogInputConfigure;
  IoConfigure analogOutputConfigure;

  // Null: in memory.
  void setBackend(std::shared_ptr<IoBackend> backend) { backend_ = std::move(backend); }
  IoBackend* backend() const { return backend_.get(); }

 private:
  HostIo* find(const std::string& displayName, IoType type);

  std::vector<std::shared_ptr<HostIo>> ios_;
  std::shared_ptr<IoBackend> backend_;
};

}  // namespace telm::pendio::host
