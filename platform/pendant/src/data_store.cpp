#include "pendio/host/data_store.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <config/atomic_file.h>
#include <pendio/io_model.h>

#include "pendio/host/gui_thread.h"

namespace telm::pendio::host {

using nlohmann::json;

namespace {

// Type names in the file, in the order of the Value alternatives.
constexpr const char* kTypeNames[] = {"bool", "int", "float", "double", "text",
                                      "doubles", "texts", "bools", "io"};
static_assert(std::size(kTypeNames) == std::variant_size_v<Value>);

// A value as the file holds it, without its type.
json valueJson(const Value& v) {
  return std::visit(
      [](const auto& x) -> json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, IoRef>)
          return x.displayName;
        else
          return x;
      },
      v);
}

// Takes a text out of the parsed document rather than copying it (a program's seams run to tens
// of MB). Anything else is refused with the error get() gives.
std::string takeText(json& value) {
  if (!value.is_string()) return value.get<std::string>();
  return std::move(value.get_ref<std::string&>());
}

template <size_t I = 0>
Value fromJsonAt(size_t index, json& value) {
  if constexpr (I < std::variant_size_v<Value>) {
    if (index != I) return fromJsonAt<I + 1>(index, value);
    using T = std::variant_alternative_t<I, Value>;
    if constexpr (std::is_same_v<T, IoRef>)
      return IoRef{takeText(value)};
    else if constexpr (std::is_same_v<T, std::string>)
      return takeText(value);
    else if constexpr (std::is_same_v<T, int>) {
      if (!value.is_number_integer()) throw std::invalid_argument("not an integer");
      return value.get<int>();
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!value.is_boolean()) throw std::invalid_argument("not a boolean");
      return value.get<bool>();
    } else {
      return value.get<T>();
    }
  } else {
    throw std::invalid_argument("unknown type");
  }
}

Value fromJson(json& entry) {
  if (!entry.is_object() || !entry.contains("type") || !entry.contains("value"))
    throw std::invalid_argument("entry needs type and value");
  const std::string type = entry.at("type").get<std::string>();
  const auto* it = std::find(std::begin(kTypeNames), std::end(kTypeNames), type);
  if (it == std::end(kTypeNames)) throw std::invalid_argument("unknown type " + type);
  return fromJsonAt(static_cast<size_t>(it - std::begin(kTypeNames)), entry.at("value"));
}

// The rest of the file in one string sized from the file (anything but a file reads as empty).
std::string readWholeFile(std::ifstream& in, const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  std::string text(error ? 0 : size, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));  // a short read leaves a text the parser refuses
  return text;
}

// The file's document with the store's texts lent to it rather than copied; they go back to the
// store when the document ends, also when building or writing it failed.
class LendingDocument {
 public:
  explicit LendingDocument(std::map<std::string, Values>& nodes) {
    json& all = doc_["nodes"] = json::object();
    for (auto& [node, values] : nodes) {
      json& entries = all[node] = json::object();
      for (auto& [key, value] : values) {
        json& entry = entries[key] = json::object();
        entry["type"] = kTypeNames[value.index()];
        json& slot = entry["value"];
        if (auto* text = std::get_if<std::string>(&value))
          lend(*text, slot);
        else
          slot = valueJson(value);
      }
    }
  }
  // The file's text, in a string sized once for it: a program's seams would otherwise be copied
  // at each doubling of the text.
  std::string text() const {
    std::string out;
    out.reserve(lent_bytes_ + lent_bytes_ / 4 + kFrameBytes);  // the texts, their escapes, the rest
    nlohmann::detail::serializer<json> writer(nlohmann::detail::output_adapter<char>(out), ' ',
                                             json::error_handler_t::replace);
    writer.dump(doc_, true, false, 2);
    out += '\n';
    return out;
  }

 private:
  static constexpr std::size_t kFrameBytes = 1 << 16;

  void lend(std::string& text, json& slot) {
    loans_.items.emplace_back(&text, nullptr);  // noted first: a failed note lends nothing
    lent_bytes_ += text.size();
    slot = std::move(text);
    loans_.items.back().second = slot.get_ptr<std::string*>();
  }

  struct Loans {
    std::vector<std::pair<std::string*, std::string*>> items;  // the store's text, the document's
    ~Loans() {
      for (auto& [owner, lent] : items)
        if (lent != nullptr) *owner = std::move(*lent);
    }
  };
  json doc_{{"format", "pendio-data"}, {"version", 1}};
  std::size_t lent_bytes_ = 0;
  Loans loans_;  // after doc_: gives back before the document goes
};

}  // namespace

// ---- StoredDataModel ----

const Value* StoredDataModel::lookup(const std::string& key, const char* what) const {
  checkGuiThread(what);
  const Values& v = store_.values(nodeKey_);
  const auto it = v.find(key);
  return it == v.end() ? nullptr : &it->second;
}

const Value* StoredDataModel::raw(const std::string& key) const { return lookup(key, "DataModel::raw"); }

// The one copy of the caller's value is made only when it differs from the stored one, and before
// anything changes; the replaced value goes to the open undo journals, not copied.
template <typename T>
void StoredDataModel::store(const std::string& key, const T& value) {
  checkGuiThread("DataModel::set");
  Values& values = store_.values(nodeKey_);
  const auto it = values.find(key);
  if (it != values.end()) {
    const T* current = std::get_if<T>(&it->second);
    if (current != nullptr && *current == value) return;
  }
  Value fresh(std::in_place_type<T>, value);
  store_.aboutToChange(nodeKey_, key, it == values.end() ? nullptr : &it->second);
  if (it == values.end())
    values.emplace(key, std::move(fresh));
  else
    it->second = std::move(fresh);
  store_.changed();
}

// Numbers read across int, float and double; other types give the default.
template <typename T>
T StoredDataModel::number(const std::string& key, T def, const char* what) const {
  const Value* v = lookup(key, what);
  if (v == nullptr) return def;
  if (const auto* i = std::get_if<int>(v)) return static_cast<T>(*i);
  if (const auto* f = std::get_if<float>(v)) return static_cast<T>(*f);
  if (const auto* d = std::get_if<double>(v)) return static_cast<T>(*d);
  return def;
}

template <typename T>
static T exact(const Value* v, const T& def) {
  if (v == nullptr) return def;
  if (const auto* x = std::get_if<T>(v)) return *x;
  return def;
}

bool StoredDataModel::get(const std::string& key, bool def) const {
  return exact(lookup(key, "DataModel::get"), def);
}
int StoredDataModel::get(const std::string& key, int def) const { return number(key, def, "DataModel::get"); }
float StoredDataModel::get(const std::string& key, float def) const {
  return number(key, def, "DataModel::get");
}
double StoredDataModel::get(const std::string& key, double def) const {
  return number(key, def, "DataModel::get");
}
std::string StoredDataModel::get(const std::string& key, const std::string& def) const {
  return exact(lookup(key, "DataModel::get"), def);
}
std::vector<double> StoredDataModel::get(const std::string& key, const std::vector<double>& def) const {
  return exact(lookup(key, "DataModel::get"), def);
}
std::vector<std::string> StoredDataModel::get(const std::string& key,
                                              const std::vector<std::string>& def) const {
  return exact(lookup(key, "DataModel::get"), def);
}
std::vector<bool> StoredDataModel::get(const std::string& key, const std::vector<bool>& def) const {
  return exact(lookup(key, "DataModel::get"), def);
}
IoPtr StoredDataModel::get(const std::string& key, const IoPtr& def) const {
  const Value* v = lookup(key, "DataModel::get");
  if (v == nullptr) return def;
  if (const auto* ref = std::get_if<IoRef>(v)) return ref->displayName.empty() ? nullptr : store_.resolveIo(ref->displayName);
  return def;
}

void StoredDataModel::set(const std::string& key, bool value) { store(key, value); }
void StoredDataModel::set(const std::string& key, int value) { store(key, value); }
void StoredDataModel::set(const std::string& key, float value) { store(key, value); }
void StoredDataModel::set(const std::string& key, double value) { store(key, value); }
void StoredDataModel::set(const std::string& key, const std::string& value) { store(key, value); }
void StoredDataModel::set(const std::string& key, const std::vector<double>& value) { store(key, value); }
void StoredDataModel::set(const std::string& key, const std::vector<std::string>& value) {
  store(key, value);
}
void StoredDataModel::set(const std::string& key, const std::vector<bool>& value) { store(key, value); }
void StoredDataModel::set(const std::string& key, const IoPtr& value) {
  store(key, IoRef{value ? value->getDisplayName() : std::string()});
}

bool StoredDataModel::isSet(const std::string& key) const {
  return lookup(key, "DataModel::isSet") != nullptr;
}

void StoredDataModel::remove(const std::string& key) {
  checkGuiThread("DataModel::remove");
  Values& values = store_.values(nodeKey_);
  const auto it = values.find(key);
  if (it == values.end()) return;
  store_.aboutToChange(nodeKey_, key, &it->second);
  values.erase(it);
  store_.changed();
}

// ---- DataStore ----

DataStore::DataStore(std::string path, std::function<IoPtr(const std::string&)> ioResolver)
    : path_(std::move(path)), ioResolver_(std::move(ioResolver)) {
  timer_.setSingleShot(true);
  timer_.setInterval(200);
  connect(&timer_, &QTimer::timeout, this, [this] { flush(); });
  load();
}

DataStore::~DataStore() { flush(); }

void DataStore::load() {
  if (path_.empty()) return;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // first run: no file yet
  std::map<std::string, Values> nodes;
  try {
    json doc = json::parse(readWholeFile(in, path_));
    if (!doc.is_object() || doc.value("format", "") != "pendio-data" || !doc.contains("nodes") ||
        !doc.at("nodes").is_object())
      throw std::invalid_argument("not a pendio data file");
    for (auto& [node, entries] : doc.at("nodes").get_ref<json::object_t&>()) {
      if (!entries.is_object()) throw std::invalid_argument("node " + node + " is not an object");
      Values& values = nodes[node];
      for (auto& [key, entry] : entries.get_ref<json::object_t&>()) values[key] = fromJson(entry);
    }
  } catch (const std::exception& e) {
    const std::string bad = path_ + ".bad";
    loadError_ = path_ + " is not readable as host data (" + e.what() + "); kept as " + bad;
    qWarning("%s", loadError_.c_str());
    std::rename(path_.c_str(), bad.c_str());
    return;
  }
  nodes_ = std::move(nodes);
  for (const auto& [node, values] : nodes_) loadedNodes_.push_back(node);
}

bool DataStore::hadNode(const std::string& nodeKey) const {
  return std::find(loadedNodes_.begin(), loadedNodes_.end(), nodeKey) != loadedNodes_.end();
}

std::shared_ptr<StoredDataModel> DataStore::model(const std::string& nodeKey) {
  auto& m = models_[nodeKey];
  if (!m) {
    m = std::make_shared<StoredDataModel>(*this, nodeKey);
    // A node made now is kept even before its first value; one the file holds is not rewritten.
    if (nodes_.try_emplace(nodeKey).second) changed();
  }
  return m;
}

void DataStore::changed() {
  dirty_ = true;
  if (!timer_.isActive()) timer_.start();
}

DataStore::JournalScope::JournalScope(DataStore& store, Journal& journal) : store_(store), journal_(journal) {
  store_.journals_.push_back(&journal_);
}

DataStore::JournalScope::~JournalScope() {
  auto& open = store_.journals_;
  open.erase(std::remove(open.begin(), open.end(), &journal_), open.end());
}

void DataStore::aboutToChange(const std::string& nodeKey, const std::string& key, Value* current) {
  // Each open journal that has not seen the value yet keeps its state; the last of them takes it,
  // the others (only when changes nest) get copies.
  std::optional<Value>* taker = nullptr;
  for (Journal* journal : journals_) {
    const auto [slot, fresh] = (*journal)[nodeKey].try_emplace(key);
    if (!fresh) continue;
    if (taker != nullptr && current != nullptr) *taker = *current;
    taker = &slot->second;
  }
  if (taker != nullptr && current != nullptr) *taker = std::move(*current);
}

void DataStore::trade(Journal& journal) {
  for (auto& [nodeKey, keys] : journal) {
    Values& values = nodes_[nodeKey];
    for (auto& [key, other] : keys) {
      const auto it = values.find(key);
      if (it != values.end() && other) {
        std::swap(it->second, *other);
      } else if (it != values.end()) {
        other = std::move(it->second);
        values.erase(it);
      } else if (other) {
        values.emplace(key, std::move(*other));
        other.reset();
      }
    }
  }
  changed();
}

IoPtr DataStore::resolveIo(const std::string& displayName) const {
  return ioResolver_ ? ioResolver_(displayName) : nullptr;
}

bool DataStore::flush() {
  timer_.stop();
  if (!dirty_ || path_.empty()) return saveError_.empty();
  bool written = false;
  try {
    const std::string text = LendingDocument(nodes_).text();
    written = atomic_file::writeFileAtomically(path_, text);
  } catch (const std::exception&) {
    // no memory for the text: as a failed write, the store keeps every value and stays dirty
  }
  if (!written) {
    saveError_ = "cannot write " + path_ + "; the previous file is kept";
    qWarning("%s", saveError_.c_str());
    return false;
  }
  saveError_.clear();
  dirty_ = false;
  emit saved();
  return true;
}

}  // namespace telm::pendio::host
