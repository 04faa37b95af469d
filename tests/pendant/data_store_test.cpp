// The host's data models: types through save and load, atomic saves, damaged files.
#include <gtest/gtest.h>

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

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class DataStoreTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::string path = dir.filePath("data.json").toStdString();
  std::shared_ptr<HostIoModel> io = std::make_shared<HostIoModel>();
  std::unique_ptr<DataStore> open() {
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
    m->set("arc_ok", io->getIo("standard_input_3"));
    m->set("gone_io", io->getIo("standard_output_1"));
    ASSERT_TRUE(store->flush());
  }
  // The file names each value's type.
  const auto doc = nlohmann::json::parse(readFile(path));
  const auto& a = doc["nodes"]["installation/A"];
  EXPECT_EQ(a["one_int"]["type"], "int");
  EXPECT_EQ(a["one_double"]["type"], "double");
  EXPECT_EQ(a["json_text"]["type"], "text");
  EXPECT_EQ(a["arc_ok"]["value"], "standard_input_3");

  io->rename("standard_output_1", "renamed_output");  // the stored name no longer exists
  auto store = open();
  EXPECT_TRUE(store->hadNode("installation/A"));
  EXPECT_FALSE(store->hadNode("installation/B"));
  auto m = store->model("installation/A");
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
  EXPECT_EQ(m->get("gone_io", IoPtr()), nullptr);
  // A value of another type reads as the default; numbers read across int, float and double.
  EXPECT_EQ(m->get("json_text", 5), 5);
  EXPECT_DOUBLE_EQ(m->get("one_int", 0.0), 1.0);
}

TEST_F(DataStoreTest, EmptyIoClearsTheRole) {
  auto store = open();
  auto m = store->model("n");
  m->set("role", io->getIo("standard_input_0"));
  m->set("role", IoPtr());
  EXPECT_EQ(m->get("role", io->getIo("standard_input_1")), nullptr);
}

TEST_F(DataStoreTest, ChangesAreSavedTogetherShortlyAfter) {
  auto store = open();
  store->setSaveDelayMs(50);
  int saves = 0;
  QObject::connect(store.get(), &DataStore::saved, [&] { ++saves; });
  auto m = store->model("n");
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
  atomic_file::setFaultHookForTesting([](const std::string&) { return false; });
  EXPECT_FALSE(store->flush());
  atomic_file::setFaultHookForTesting({});
  EXPECT_FALSE(store->saveError().empty());
  EXPECT_EQ(readFile(path), before);
  EXPECT_TRUE(store->flush());  // still pending, written once the disk lets it
  EXPECT_NE(readFile(path), before);
}

TEST_F(DataStoreTest, GarbledFileIsReportedKeptAsBadAndNodesStartNew) {
  const std::string garbled[] = {"{not json", "[1,2]", "{\"format\":\"pendio-data\",\"nodes\":{\"n\":{\"k\":{\"type\":\"int\",\"value\":\"x\"}}}}",
                                 "{\"format\":\"pendio-data\",\"nodes\":{\"n\":{\"k\":{\"type\":\"matrix\",\"value\":1}}}}"};
  for (const auto& text : garbled) {
    writeFile(path, text);
    auto store = open();
    EXPECT_NE(store->loadError().find("data.json.bad"), std::string::npos) << text;
    EXPECT_FALSE(store->hadNode("n"));
    EXPECT_EQ(readFile(path + ".bad"), text);
  }
}

}  // namespace
