#pragma once
// The robot system as the pendant knows it: unit setting, speed limits, analog IO set-up.
#include <vector>

#include <pendio/fwd.h>
#include <pendio/io_model.h>
#include <pendio/units.h>

namespace telm::pendio {

class SystemApi {
 public:
  virtual ~SystemApi() = default;
  virtual UnitType getUnitType() = 0;
  // Per joint, rad/s and rad/s².
  virtual std::vector<double> getJointMaxVelocity() = 0;
  virtual std::vector<double> getJointMaxAcceleration() = 0;
  // Tool centre point, m/s and m/s².
  virtual double getTcpMaxVelocity() = 0;
  virtual double getTcpMaxAcceleration() = 0;
  virtual IoConfigure getStandardAnalogInputConfigure() = 0;
  virtual IoConfigure getStandardAnalogOutputConfigure() = 0;
};

}  // namespace telm::pendio
