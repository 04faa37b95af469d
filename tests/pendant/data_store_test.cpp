// The host's data models: types through save and load, the file's exact form, atomic saves,
// damaged files, no rewrite of what the file already holds.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <config/atomic_file.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include <pendio/io_model.h>

#include "pendant_support.h"
#include "pendio/host/data_store.h"
#include "pendio/host/host_io_model.h"

using namespace telm::pendio;
using namespace telm::pendio::host;

namespace {

// Reads the whole file in binary; a missing file gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
  // The temporary stream closes, and so flushes, at the end of this statement.
  std::ofstream(path, std::ios::binary) << text;
}

// The file's identity: an atomic save replaces it with a new file.
ino_t inode(const std::string& path) {
  struct stat st {};
  // Returns 0 when stat fails, for instance when the file does not exist.
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class DataStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // dir is declared before path, so it is constructed first and path can use it.
  std::string path = dir.filePath("data.json").toStdString();
  std::shared_ptr<HostIoModel> io = std::make_shared<HostIoModel>();
  std::unique_ptr<DataStore> open() {
    // Each call opens another store on the same file; IO names are resolved through the shared
    // model, and the lambda captures this, so a store must not outlive the fixture.
    return std::make_unique<DataStore>(path, [this](const std::string& n) { return io->getIo(n); });
  }
};

TEST_F(DataStoreTest, EveryTypeReadsBackWithItsStoredType) {
  {
    auto store = open();
    auto m = store->model("installation/A");
    m->set("one_int", 1);
    m->set("one_double", 1.0);
    m->set("a_float", 0.25f);
    m->set("flag", true);
    m->set("json_text", std::string("{\"a\": [1, 2]}"));
    m->set("doubles", std::vector<double>{1.5, -2.0});
    m->set("texts", std::vector<std::string>{"x", "y"});
    m->set("bools", std::vector<bool>{true, false});
    // An IO is stored by its display name, as the file check below shows.
    m->set("arc_ok", io->getIo("standard_input_3"));
    m->set("gone_io", io->getIo("standard_output_1"));
    ASSERT_TRUE(store->flush());
  }
  // The file names each value's type.
  const auto doc = nlohmann::json::parse(readFile(path));
  const auto& a = doc["nodes"]["installation/A"];
  EXPECT_EQ(a["one_int"]["type"], "int");
  EXPECT_EQ(a["one_double"]["type"], "double");
  // A JSON-looking string stays typed text in the file and is not parsed.
  EXPECT_EQ(a["json_text"]["type"], "text");
  EXPECT_EQ(a["arc_ok"]["value"], "standard_input_3");

  // After the rename, "gone_io" finds no IO on reload and reads as an empty pointer.
  io->rename("standard_output_1", "renamed_output");  // the stored name no longer exists
  auto store = open();
  EXPECT_TRUE(store->hadNode("installation/A"));
  EXPECT_FALSE(store->hadNode("installation/B"));
  auto m = store->model("installation/A");
  // raw exposes the stored variant: 1 stays int and 1.0 stays double, which plain JSON numbers
  // would not distinguish.
  EXPECT_TRUE(std::holds_alternative<int>(*m->raw("one_int")));
  EXPECT_TRUE(std::holds_alternative<double>(*m->raw("one_double")));
  EXPECT_TRUE(std::holds_alternative<float>(*m->raw("a_float")));
  EXPECT_TRUE(std::holds_alternative<std::string>(*m->raw("json_text")));
  EXPECT_EQ(m->get("one_int", 0), 1);
  EXPECT_EQ(m->get("json_text", ""), "{\"a\": [1, 2]}");
  EXPECT_EQ(m->get("flag", false), true);
  EXPECT_EQ(m->get("doubles", std::vector<double>{}), (std::vector<double>{1.5, -2.0}));
  EXPECT_EQ(m->get("texts", std::vector<std::string>{}), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(m->get("bools", std::vector<bool>{}), (std::vector<bool>{true, false}));
  EXPECT_EQ(m->get("arc_ok", IoPtr()), io->getIo("standard_input_3"));
  // The default passed is empty, so nullptr shows that the stored name failed to resolve.
  EXPECT_EQ(m->get("gone_io", IoPtr()), nullptr);
  // A value of another type reads as the default; numbers read across int, float and double.
  EXPECT_EQ(m->get("json_text", 5), 5);
  // An int 1 read as a double gives 1.0.
  EXPECT_DOUBLE_EQ(m->get("one_int", 0.0), 1.0);
}

// Every type, and a text with quotes, control characters and a byte that is no UTF-8 (written as
// U+FFFD): the file's bytes are pinned, the store keeps its values through the save, and the file
// reads back.
TEST_F(DataStoreTest, FileHasItsExactFormAndReadsBack) {
  const std::string replacement = "\xEF\xBF\xBD";
  // value is what is set; readBack is what a reload yields, and the two differ only for the text
  // with the byte that is not UTF-8.
  const struct {
    const char* key;
    Value value;
    Value readBack;
  } cases[] = {
      {"a_bool", true, true},
      {"b_int", -3, -3},
      {"c_float", 0.25f, 0.25f},
      {"d_double", -2.0, -2.0},
      {"e_text", std::string("say \"hi\"\n\tbye \xff"), "say \"hi\"\n\tbye " + replacement},
      {"f_doubles", std::vector<double>{1.5, -2.0}, std::vector<double>{1.5, -2.0}},
      {"g_texts", std::vector<std::string>{"x", "a\\b"}, std::vector<std::string>{"x", "a\\b"}},
      {"h_bools", std::vector<bool>{true, false}, std::vector<bool>{true, false}},
      {"i_io", IoRef{"standard_input_3"}, IoRef{"standard_input_3"}},
      {"j_empty", std::vector<double>{}, std::vector<double>{}},
  };
  // Keys appear sorted, as nlohmann::json's default object keeps them, with two-space indents and
  // doubles keeping ".0". A node with no values is written as {}, and the file ends with a
  // newline.
  const std::string golden = R"({
  "format": "pendio-data",
  "nodes": {
    "installation/A": {
      "a_bool": {
        "type": "bool",
        "value": true
      },
      "b_int": {
        "type": "int",
        "value": -3
      },
      "c_float": {
        "type": "float",
        "value": 0.25
      },
      "d_double": {
        "type": "double",
        "value": -2.0
      },
      "e_text": {
        "type": "text",
        "value": "say \"hi\"\n\tbye )" + replacement + R"("
      },
      "f_doubles": {
        "type": "doubles",
        "value": [
          1.5,
          -2.0
        ]
      },
      "g_texts": {
        "type": "texts",
        "value": [
          "x",
          "a\\b"
        ]
      },
      "h_bools": {
        "type": "bools",
        "value": [
          true,
          false
        ]
      },
      "i_io": {
        "type": "io",
        "value": "standard_input_3"
      },
      "j_empty": {
        "type": "doubles",
        "value": []
      }
    },
    "program/P/0": {}
  },
  "version": 1
}
)";
  {
    auto store = open();
    auto m = store->model("installation/A");
    // Making a model with no values is enough for the node to be written.
    store->model("program/P/0");
    for (const auto& c : cases) {
      std::visit(
          [&](const auto& x) {
            // Set takes an IO object, so IoRef cases are first looked up by name; every other
            // alternative is set as it stands.
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, IoRef>)
              m->set(c.key, io->getIo(x.displayName));
            else
              m->set(c.key, x);
          },
          c.value);
    }
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(readFile(path), golden);
    // Compared with c.value, not c.readBack: the stored text keeps its \xff byte, and only the
    // file holds the replacement.
    for (const auto& c : cases) EXPECT_EQ(*m->raw(c.key), c.value) << c.key << " kept through the save";
  }
  auto store = open();
  EXPECT_TRUE(store->hadNode("program/P/0"));
  auto m = store->model("installation/A");
  for (const auto& c : cases) {
    // ASSERT stops the test before the dereference if the key did not load.
    ASSERT_NE(m->raw(c.key), nullptr) << c.key;
    EXPECT_EQ(*m->raw(c.key), c.readBack) << c.key;
  }
}

// Opening a store and making models for the nodes its file holds changes nothing: the file is not
// rewritten, by the save timer or on close. A node made new is written.
TEST_F(DataStoreTest, OpeningChangesNothingUntilANodeIsNew) {
  {
    auto store = open();
    store->model("installation/A")->set("k", 1);
    store->model("program/P/0");
    ASSERT_TRUE(store->flush());
  }
  const std::string bytes = readFile(path);
  // The inode catches a replaced file even if its bytes came out the same.
  const ino_t before = inode(path);
  int saves = 0;
  {
    auto store = open();
    // A zero delay means any save scheduled by opening would run during the processEvents rounds
    // below.
    store->setSaveDelayMs(0);
    QObject::connect(store.get(), &DataStore::saved, [&] { ++saves; });
    store->model("installation/A");
    store->model("program/P/0");
    // Three event rounds give a zero-delay timer the chance to fire.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  EXPECT_EQ(saves, 0);
  // The same inode shows the file was not replaced, not even when the store closed at the end of
  // the block above.
  EXPECT_EQ(inode(path), before);
  EXPECT_EQ(readFile(path), bytes);

  {
    auto store = open();
    store->setSaveDelayMs(0);
    QObject::connect(store.get(), &DataStore::saved, [&] { ++saves; });
    store->model("installation/A");
    // "program/P/1" is not in the file, so it counts as new and triggers exactly one save.
    store->model("program/P/1");
    EXPECT_TRUE(telm::test::waitUntil([&] { return saves == 1; }));
  }
  EXPECT_TRUE(open()->hadNode("program/P/1"));
}

TEST_F(DataStoreTest, EmptyIoClearsTheRole) {
  auto store = open();
  auto m = store->model("n");
  m->set("role", io->getIo("standard_input_0"));
  m->set("role", IoPtr());
  // Clearing stores an empty IO rather than removing the key: the result is nullptr, not the
  // standard_input_1 default.
  EXPECT_EQ(m->get("role", io->getIo("standard_input_1")), nullptr);
}

TEST_F(DataStoreTest, ChangesAreSavedTogetherShortlyAfter) {
  auto store = open();
  // Changes within 50 ms of each other are saved together.
  store->setSaveDelayMs(50);
  int saves = 0;
  QObject::connect(store.get(), &DataStore::saved, [&] { ++saves; });
  auto m = store->model("n");
  // The ten sets collapse into one save holding the last value, 9.
  for (int i = 0; i < 10; ++i) m->set("k", i);
  ASSERT_TRUE(telm::test::waitUntil([&] { return saves > 0; }));
  EXPECT_EQ(saves, 1);
  EXPECT_NE(readFile(path).find("\"value\": 9"), std::string::npos);
}

TEST_F(DataStoreTest, FailedSaveLeavesThePreviousFileWhole) {
  {
    auto store = open();
    store->model("n")->set("k", 1);
    ASSERT_TRUE(store->flush());
  }
  const std::string before = readFile(path);
  auto store = open();
  store->model("n")->set("k", 2);
  // The hook makes every atomic write fail until it is reset to empty, which lets later writes
  // through.
  atomic_file::setFaultHookForTesting([](const std::string&) { return false; });
  EXPECT_FALSE(store->flush());
  atomic_file::setFaultHookForTesting({});
  EXPECT_FALSE(store->saveError().empty());
  EXPECT_EQ(readFile(path), before);
  // The change stays pending after the failed flush, so the next flush writes it.
  EXPECT_TRUE(store->flush());  // still pending, written once the disk lets it
  EXPECT_NE(readFile(path), before);
}

TEST_F(DataStoreTest, GarbledFileIsReportedKeptAsBadAndNodesStartNew) {
  // The cases cover text that is not JSON, an array, a value of the wrong type, an unknown type, a
  // number stored as text, and an array stored as io.
  const std::string garbled[] = {"{not json", "[1,2]", "{\"format\":\"pendio-data\",\"nodes\":{\"n\":{\"k\":{\"type\":\"int\",\"value\":\"x\"}}}}",
                                 "{\"format\":\"pendio-data\",\"nodes\":{\"n\":{\"k\":{\"type\":\"matrix\",\"value\":1}}}}",
                                 "{\"format\":\"pendio-data\",\"nodes\":{\"n\":{\"k\":{\"type\":\"text\",\"value\":1}}}}",
                                 "{\"format\":\"pendio-data\",\"nodes\":{\"n\":{\"k\":{\"type\":\"io\",\"value\":[]}}}}"};
  for (const auto& text : garbled) {
    writeFile(path, text);
    auto store = open();
    // The error names the .bad copy, and the store starts with none of the file's nodes.
    EXPECT_NE(store->loadError().find("data.json.bad"), std::string::npos) << text;
    EXPECT_FALSE(store->hadNode("n"));
    // The .bad copy keeps the damaged file's exact bytes.
    EXPECT_EQ(readFile(path + ".bad"), text);
  }
}

}  // namespace
