#pragma once
// The robot's IO as the pendant shows it: standard, configurable and tool IO, digital and analog.
#include <functional>
#include <string>
#include <vector>

#include <pendio/fwd.h>

namespace telm::pendio {

enum class IoType : int { DIGITAL = 0, ANALOG = 1 };
enum class IoInterfaceType : int { STANDARD = 0, CONFIGURABLE = 1, TOOL = 2 };

// One IO channel. GUI thread only.
class Io {
 public:
  virtual ~Io() = default;
  // The name the operator gave it (unique in its model); the factory name ("standard_input_0").
  virtual std::string getDisplayName() const = 0;
  virtual std::string getDefaultName() const = 0;
  virtual IoType getType() const = 0;
  virtual IoInterfaceType getInterfaceType() const = 0;
  virtual bool isInput() const = 0;
};

class DigitalIo : public Io {
 public:
  virtual bool getValue() const = 0;
  // False when the IO is an input or the robot refused the write.
  virtual bool setValue(bool value) = 0;
};

// Analog values in volts.
class AnalogIo : public Io {
 public:
  virtual double getValue() const = 0;
  virtual bool setValue(double value) = 0;
};

class IoModel {
 public:
  using IoFilter = std::function<bool(const IoPtr&)>;
  virtual ~IoModel() = default;
  // The IOs the filter accepts, in model order (all of them without a filter).
  virtual std::vector<IoPtr> getIos(const IoFilter& filter) = 0;
  // The IO of that display name, or none.
  virtual IoPtr getIo(const std::string& displayName) = 0;
};

// Mode of the standard analog channels: parallel lists, types[i] is the mode of names[i].
struct IoConfigure {
  enum Mode : int { CURRENT = 0, VOLTAGE = 1 };
  std::vector<std::string> names;
  std::vector<int> types;
};

}  // namespace telm::pendio
