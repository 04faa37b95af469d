#include "pendio/host/rigport_io_backend.h"

#include "rigport/robot_proxy.h"

namespace telm::pendio::host {

// input picks the input or the output of the group; a kind outside the three cases returns false
// and leaves value unchanged.
bool RigportIoBackend::readDigital(IoInterfaceType kind, bool input, int index, bool& value) {
  auto io = proxy_->getIoControl();
  switch (kind) {
    case IoInterfaceType::STANDARD:
      value = input ? io->getStandardDigitalInput(index) : io->getStandardDigitalOutput(index);
      return true;
    case IoInterfaceType::CONFIGURABLE:
      value = input ? io->getConfigurableDigitalInput(index) : io->getConfigurableDigitalOutput(index);
      return true;
    case IoInterfaceType::TOOL:
      value = input ? io->getToolDigitalInput(index) : io->getToolDigitalOutput(index);
      return true;
  }
  return false;
}

bool RigportIoBackend::writeDigital(IoInterfaceType kind, int index, bool value) {
  auto io = proxy_->getIoControl();
  switch (kind) {
    case IoInterfaceType::STANDARD:
      // The controller's answer 0 means taken; any other answer gives false.
      return io->setStandardDigitalOutput(index, value) == 0;
    case IoInterfaceType::CONFIGURABLE:
      return io->setConfigurableDigitalOutput(index, value) == 0;
    case IoInterfaceType::TOOL:
      return io->setToolDigitalOutput(index, value) == 0;
  }
  return false;
}

// Only the standard and tool groups have analog IO here; a configurable kind returns false.
bool RigportIoBackend::readAnalog(IoInterfaceType kind, bool input, int index, double& value) {
  auto io = proxy_->getIoControl();
  if (kind == IoInterfaceType::STANDARD) {
    value = input ? io->getStandardAnalogInput(index) : io->getStandardAnalogOutput(index);
    return true;
  }
  if (kind == IoInterfaceType::TOOL) {
    value = input ? io->getToolAnalogInput(index) : io->getToolAnalogOutput(index);
    return true;
  }
  return false;
}

bool RigportIoBackend::writeAnalog(IoInterfaceType kind, int index, double value) {
  auto io = proxy_->getIoControl();
  if (kind == IoInterfaceType::STANDARD) return io->setStandardAnalogOutput(index, value) == 0;
  if (kind == IoInterfaceType::TOOL) return io->setToolAnalogOutput(index, value) == 0;
  return false;
}

// A non-zero answer and a std::exception both give false; the exception's text goes to the warning
// log.
bool sendRobotScript(orvo_sdk::RobotProxy& proxy, const std::string& script) {
  try {
    return proxy.sendScript(script) == 0;
  } catch (const std::exception& e) {
    qWarning("cannot send the program to the robot: %s", e.what());
    return false;
  }
}

}  // namespace telm::pendio::host
