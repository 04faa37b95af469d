// When the weld model's texts are translated: tables at their first call, node kinds and the
// current suffix at every call. A binary of its own, so that no table is built before the test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <thread>

#include "common/metatype/type_conversion.h"

using telm::pendio::METRIC;

namespace {

// Translates a few texts of context "QObject" without a translation file.
class TestTranslator : public QTranslator {
 public:
  QString translate(const char* context, const char* source, const char* disambiguation, int) const override {
    if (QByteArray(context) != "QObject") return {};
    const QByteArray s(source);
    if (s == "Custom Skill") return "Eigener Schweissparameter";
    if (s == "Arc Welding") return "Lichtbogenschweissen";
    if (s == "Line") return "Linie";
    if (s == "A" && QByteArray(disambiguation) == "unit_suffix") return "Ampere";
    return {};
  }
  bool isEmpty() const override { return false; }
};

TEST(TextTables, TranslationTakenAtFirstCallStaysWhileNodeKindsFollowTheCurrentOne) {
  auto* translator = new TestTranslator;
  ASSERT_TRUE(QCoreApplication::installTranslator(translator));
  // First calls race from several threads; each table is built once.
  std::vector<std::thread> threads;
  std::vector<QString> seen(8);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = getCustomParamName(); });
  for (auto& t : threads) t.join();
  for (const auto& s : seen) EXPECT_EQ(s, "Eigener Schweissparameter");
  EXPECT_EQ(to_qstring(WeldType_ArcWelding), "Lichtbogenschweissen");
  EXPECT_EQ(TypeConversion::weldType2String(WeldNodeType::LineNode), "Linie");
  EXPECT_EQ(Current2::suffix(METRIC), "Ampere");

  QCoreApplication::removeTranslator(translator);
  delete translator;
  EXPECT_EQ(getCustomParamName(), "Eigener Schweissparameter");
  EXPECT_EQ(to_qstring(WeldType_ArcWelding), "Lichtbogenschweissen");
  EXPECT_EQ(TypeConversion::weldType2String(WeldNodeType::LineNode), "Line");
  EXPECT_EQ(Current2::suffix(METRIC), "A");
}

}  // namespace
