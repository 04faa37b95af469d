/*
 * Models a fixed robot I/O bank: the constructor makes one channel object per entry of kGroups,
 * named stem plus index, and keeps them in that order. Each channel reads and writes through the
 * model's backend when one is set, and otherwise keeps its own value. Plug-ins find channels by
 * display name through getIo and getIos. The host renames channels by default name and forces
 * values through setDigital and setAnalog, which skip setValue's output-only rule.
 */
#include "pendio/host/host_io_model.h"

#include "pendio/host/gui_thread.h"

namespace telm::pendio::host {

// Lets the model rename channels, force values and hand out plug-in handles without knowing each
// channel's Base or value type; forcing does nothing unless a channel overrides it.
class HostIo {
 public:
  virtual ~HostIo() = default;
  virtual IoPtr handle() = 0;
  virtual Io& io() = 0;
  virtual void setDisplay(const std::string& name) = 0;
  virtual void forceDigital(bool) {}
  virtual void forceAnalog(double) {}
};

namespace {

struct Channel {
  std::string defaultName;
  std::string displayName;
  IoInterfaceType kind;
  bool input;
  int index;
};

// One channel of either type; Base is DigitalIo or AnalogIo, V its value type.
template <typename Base, typename V>
class ChannelIo : public Base, public HostIo, public std::enable_shared_from_this<ChannelIo<Base, V>> {
 public:
  ChannelIo(Channel ch, const HostIoModel& model) : ch_(std::move(ch)), model_(model) {}

  std::string getDisplayName() const override { return ch_.displayName; }
  std::string getDefaultName() const override { return ch_.defaultName; }
  IoType getType() const override {
    return std::is_same_v<V, bool> ? IoType::DIGITAL : IoType::ANALOG;
  }
  IoInterfaceType getInterfaceType() const override { return ch_.kind; }
  bool isInput() const override { return ch_.input; }

  V getValue() const override {
    checkGuiThread("Io::getValue");
    // The stored value is the starting point and is handed to the backend's read together with the
    // channel's interface, direction and index.
    V v = value_;
    if (IoBackend* b = model_.backend()) {
      if constexpr (std::is_same_v<V, bool>)
        b->readDigital(ch_.kind, ch_.input, ch_.index, v);
      else
        b->readAnalog(ch_.kind, ch_.input, ch_.index, v);
    }
    return v;
  }

  bool setValue(V value) override {
    checkGuiThread("Io::setValue");
    // Inputs always refuse; with a backend the value is stored only when the backend write
    // succeeds, and without one it is simply stored.
    if (ch_.input) return false;
    if (IoBackend* b = model_.backend()) {
      bool ok = false;
      if constexpr (std::is_same_v<V, bool>)
        ok = b->writeDigital(ch_.kind, ch_.index, value);
      else
        ok = b->writeAnalog(ch_.kind, ch_.index, value);
      if (!ok) return false;
    }
    value_ = value;
    return true;
  }

  // shared_from_this works because the model creates every channel with make_shared.
  IoPtr handle() override { return this->shared_from_this(); }
  Io& io() override { return *this; }
  void setDisplay(const std::string& name) override { ch_.displayName = name; }
  void forceDigital(bool v) override {
    // Forcing a bool on an analog channel, or a double on a digital one, leaves the value
    // unchanged.
    if constexpr (std::is_same_v<V, bool>) value_ = v;
  }
  void forceAnalog(double v) override {
    if constexpr (!std::is_same_v<V, bool>) value_ = v;
  }

 private:
  Channel ch_;
  // The backend is looked up on each call, so one set after construction takes effect.
  const HostIoModel& model_;
  V value_{};
};

struct Group {
  const char* stem;
  IoInterfaceType kind;
  bool input;
  bool analog;
  int count;
};

// The model's channels, in model order.
constexpr Group kGroups[] = {
    {"standard_input_", IoInterfaceType::STANDARD, true, false, 16},
    {"standard_output_", IoInterfaceType::STANDARD, false, false, 16},
    {"standard_analog_input_", IoInterfaceType::STANDARD, true, true, 2},
    {"standard_analog_output_", IoInterfaceType::STANDARD, false, true, 2},
    {"configurable_input_", IoInterfaceType::CONFIGURABLE, true, false, 16},
    {"configurable_output_", IoInterfaceType::CONFIGURABLE, false, false, 16},
    {"tool_input_", IoInterfaceType::TOOL, true, false, 4},
    {"tool_output_", IoInterfaceType::TOOL, false, false, 4},
    {"tool_analog_input_", IoInterfaceType::TOOL, true, true, 2},
};

}  // namespace

HostIoModel::HostIoModel() {
  for (const Group& g : kGroups) {
    for (int i = 0; i < g.count; ++i) {
      // Gives names such as "standard_input_0" to "standard_input_15"; the groups make 78 channels
      // in all.
      const std::string name = g.stem + std::to_string(i);
      Channel ch{name, name, g.kind, g.input, i};
      if (g.analog)
        ios_.push_back(std::make_shared<ChannelIo<AnalogIo, double>>(ch, *this));
      else
        ios_.push_back(std::make_shared<ChannelIo<DigitalIo, bool>>(ch, *this));
      // Only the standard analog channels enter the analog configures, each marked VOLTAGE; the
      // tool analog inputs do not.
      if (g.analog && g.kind == IoInterfaceType::STANDARD) {
        IoConfigure& conf = g.input ? analogInputConfigure : analogOutputConfigure;
        conf.names.push_back(name);
        conf.types.push_back(IoConfigure::VOLTAGE);
      }
    }
  }
}

std::vector<IoPtr> HostIoModel::getIos(const IoFilter& filter) {
  checkGuiThread("IoModel::getIos");
  std::vector<IoPtr> out;
  for (auto& io : ios_) {
    IoPtr h = io->handle();
    // An empty filter returns every channel.
    if (!filter || filter(h)) out.push_back(h);
  }
  return out;
}

IoPtr HostIoModel::getIo(const std::string& displayName) {
  checkGuiThread("IoModel::getIo");
  for (auto& io : ios_)
    if (io->io().getDisplayName() == displayName) return io->handle();
  return nullptr;
}

bool HostIoModel::rename(const std::string& defaultName, const std::string& displayName) {
  for (auto& io : ios_) {
    // Matches the default name, so a channel can be renamed again; an unknown name returns false.
    if (io->io().getDefaultName() == defaultName) {
      io->setDisplay(displayName);
      return true;
    }
  }
  return false;
}

HostIo* HostIoModel::find(const std::string& displayName, IoType type) {
  for (auto& io : ios_)
    if (io->io().getDisplayName() == displayName && io->io().getType() == type) return io.get();
  return nullptr;
}

bool HostIoModel::setDigital(const std::string& displayName, bool value) {
  HostIo* io = find(displayName, IoType::DIGITAL);
  if (io) io->forceDigital(value);
  return io != nullptr;
}

bool HostIoModel::setAnalog(const std::string& displayName, double value) {
  HostIo* io = find(displayName, IoType::ANALOG);
  if (io) io->forceAnalog(value);
  return io != nullptr;
}

}  // namespace telm::pendio::host
