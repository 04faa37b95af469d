#pragma once
// The host's data models and the file that keeps them across restarts.
//
// File form (UTF-8 JSON, written whole to a temporary file and renamed over the old one):
//   {"format": "pendio-data", "version": 1,
//    "nodes": {"<node key>": {"<key>": {"type": "<type>", "value": <value>}, ...}, ...}}
// <type> is one of bool, int, float, double, text, doubles, texts, bools, io; an io value is the
// IO's display name. Node keys are "installation/<Name>" and "program/<Name>/<index>".
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <pendio/data_model.h>

namespace telm::pendio::host {

struct IoRef {
  std::string displayName;
  bool operator==(const IoRef& o) const { return displayName == o.displayName; }
};
using Value = std::variant<bool, int, float, double, std::string, std::vector<double>,
                           std::vector<std::string>, std::vector<bool>, IoRef>;
using Values = std::map<std::string, Value>;

class DataStore;

// One node's data model. GUI thread only (checked).
class StoredDataModel : public DataModel {
 public:
  StoredDataModel(DataStore& store, std::string nodeKey) : store_(store), nodeKey_(std::move(nodeKey)) {}

  bool get(const std::string& key, bool def) const override;
  int get(const std::string& key, int def) const override;
  float get(const std::string& key, float def) const override;
  double get(const std::string& key, double def) const override;
  std::string get(const std::string& key, const std::string& def) const override;
  std::vector<double> get(const std::string& key, const std::vector<double>& def) const override;
  std::vector<std::string> get(const std::string& key, const std::vector<std::string>& def) const override;
  std::vector<bool> get(const std::string& key, const std::vector<bool>& def) const override;
  IoPtr get(const std::string& key, const IoPtr& def) const override;

  void set(const std::string& key, bool value) override;
  void set(const std::string& key, int value) override;
  void set(const std::string& key, float value) override;
  void set(const std::string& key, double value) override;
  void set(const std::string& key, const std::string& value) override;
  void set(const std::string& key, const std::vector<double>& value) override;
  void set(const std::string& key, const std::vector<std::string>& value) override;
  void set(const std::string& key, const std::vector<bool>& value) override;
  void set(const std::string& key, const IoPtr& value) override;

  bool isSet(const std::string& key) const override;
  void remove(const std::string& key) override;

  using DataModel::get;
  using DataModel::set;

  // The stored value as it is (tests read types back).
  const Value* raw(const std::string& key) const;

 private:
  const Value* lookup(const std::string& key, const char* what) const;
  template <typename T>
  void store(const std::string& key, const T& value);
  template <typename T>
  T number(const std::string& key, T def, const char* what) const;

  DataStore& store_;
  std::string nodeKey_;
};

// All data models of the host, by node key. GUI thread only.
class DataStore : public QObject {
  Q_OBJECT
 public:
  // An empty path keeps the data in memory only. ioResolver maps a display name to the live IO.
  explicit DataStore(std::string path, std::function<IoPtr(const std::string&)> ioResolver = {});
  ~DataStore() override;

  // Whether the file held the node when it was loaded (the node is then made LOAD).
  bool hadNode(const std::string& nodeKey) const;
  std::shared_ptr<StoredDataModel> model(const std::string& nodeKey);

  // Empty unless loading failed: the file was unreadable as data and was kept as FILE.bad.
  const std::string& loadError() const { return loadError_; }
  // Empty unless the last save failed (the previous file stays whole).
  const std::string& saveError() const { return saveError_; }

  // Writes now when anything changed since the last write; true when the file is current.
  bool flush();
  // Changes are written shortly after they happen, several at once.
  void setSaveDelayMs(int ms) { timer_.setInterval(ms); }

  // Every node's values (a whole copy: for tests).
  std::map<std::string, Values> snapshot() const { return nodes_; }

  // The values one change touched, by node and key, each with its value on the other side of the
  // change (nullopt: absent): the value before it while the change stands, after it once undone.
  using Journal = std::map<std::string, std::map<std::string, std::optional<Value>>>;

  // While one lives, the first change of each value puts the value it replaces or removes into the
  // journal (taken, not copied). They nest: every open journal notes what an inner change touches.
  class JournalScope {
   public:
    JournalScope(DataStore& store, Journal& journal);
    ~JournalScope();
    JournalScope(const JournalScope&) = delete;
    JournalScope& operator=(const JournalScope&) = delete;

   private:
    DataStore& store_;
    Journal& journal_;
  };

  // Trades the store's touched values with those in the journal: undoes the journal's change, and
  // a second call redoes it. Nothing is copied.
  void trade(Journal& journal);

  IoPtr resolveIo(const std::string& displayName) const;

  // Internal to StoredDataModel.
  Values& values(const std::string& nodeKey) { return nodes_[nodeKey]; }
  // Before a value is replaced or removed (current is null when it is absent); may take *current,
  // which the caller then overwrites or erases.
  void aboutToChange(const std::string& nodeKey, const std::string& key, Value* current);
  void changed();

 signals:
  void saved();

 private:
  void load();

  std::string path_;
  std::function<IoPtr(const std::string&)> ioResolver_;
  std::map<std::string, Values> nodes_;
  std::map<std::string, std::shared_ptr<StoredDataModel>> models_;
  std::vector<Journal*> journals_;  // open, outermost first
  std::vector<std::string> loadedNodes_;
  std::string loadError_;
  std::string saveError_;
  bool dirty_ = false;
  QTimer timer_;
};

}  // namespace telm::pendio::host
