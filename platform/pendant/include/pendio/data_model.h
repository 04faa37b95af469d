#pragma once
// Typed key/value store of one installation or program node, and the Attribute that binds a key to it.
#include <string>
#include <utility>
#include <vector>

#include <pendio/fwd.h>

namespace telm::pendio {

// Values are kept with their type: get() answers the stored value when one of the asked type is
// stored under the key, else the default. set() stores at once (the host saves it with the
// installation or program). Texts are UTF-8. An empty Io handle clears the key.
// GUI thread only.
class DataModel {
 public:
  virtual ~DataModel() = default;

  virtual bool get(const std::string& key, bool def) const = 0;
  virtual int get(const std::string& key, int def) const = 0;
  virtual float get(const std::string& key, float def) const = 0;
  virtual double get(const std::string& key, double def) const = 0;
  virtual std::string get(const std::string& key, const std::string& def) const = 0;
  virtual std::vector<double> get(const std::string& key, const std::vector<double>& def) const = 0;
  virtual std::vector<std::string> get(const std::string& key,
                                       const std::vector<std::string>& def) const = 0;
  virtual std::vector<bool> get(const std::string& key, const std::vector<bool>& def) const = 0;
  virtual IoPtr get(const std::string& key, const IoPtr& def) const = 0;

  virtual void set(const std::string& key, bool value) = 0;
  virtual void set(const std::string& key, int value) = 0;
  virtual void set(const std::string& key, float value) = 0;
  virtual void set(const std::string& key, double value) = 0;
  virtual void set(const std::string& key, const std::string& value) = 0;
  virtual void set(const std::string& key, const std::vector<double>& value) = 0;
  virtual void set(const std::string& key, const std::vector<std::string>& value) = 0;
  virtual void set(const std::string& key, const std::vector<bool>& value) = 0;
  virtual void set(const std::string& key, const IoPtr& value) = 0;

  // Whether anything is stored under the key; remove() forgets it.
  virtual bool isSet(const std::string& key) const = 0;
  virtual void remove(const std::string& key) = 0;

  // A literal is text, not bool.
  std::string get(const std::string& key, const char* def) const { return get(key, std::string(def)); }
  void set(const std::string& key, const char* value) { set(key, std::string(value)); }
};

// One key of a data model with its default. An unbound attribute reads its default and ignores writes.
template <typename T>
class Attribute {
 public:
  Attribute() = default;
  Attribute(std::string key, T def, DataModelPtr model)
      : key_(std::move(key)), default_(std::move(def)), model_(std::move(model)) {}

  void bind(std::string key, T def, DataModelPtr model) {
    key_ = std::move(key);
    default_ = std::move(def);
    model_ = std::move(model);
  }

  T get() const { return model_ ? static_cast<T>(model_->get(key_, default_)) : default_; }
  void set(const T& value) {
    if (model_) model_->set(key_, value);
  }
  void remove() {
    if (model_) model_->remove(key_);
  }
  bool exist() const { return model_ && model_->isSet(key_); }
  // Stores the default under the key.
  void reset() { set(default_); }
  void setDefault(const T& def) { default_ = def; }

  const std::string& key() const { return key_; }
  const T& defaultValue() const { return default_; }

 private:
  std::string key_;
  T default_{};
  DataModelPtr model_;
};

}  // namespace telm::pendio

// The six accessors of an attribute member named <key>_: get_<key>, set_<key>, remove_<key>,
// has_<key>, reset_<key>, set_<key>_default.
#define PENDIO_ATTRIBUTE_ACCESSORS(Type, key)                              \
  Type get_##key() const { return key##_.get(); }                          \
  void set_##key(const Type& value) { key##_.set(value); }                 \
  void remove_##key() { key##_.remove(); }                                 \
  bool has_##key() const { return key##_.exist(); }                        \
  void reset_##key() { key##_.reset(); }                                   \
  void set_##key##_default(const Type& value) { key##_.setDefault(value); }

// Declares the member telm::pendio::Attribute<Type> <key>_ and its six accessors.
#define PENDIO_ATTRIBUTE(Type, key)          \
  telm::pendio::Attribute<Type> key##_;      \
  PENDIO_ATTRIBUTE_ACCESSORS(Type, key)
