// The kit's header-only parts: validators, attributes and their accessors, measures.
#include <gtest/gtest.h>

#include <pendio/data_model.h>
#include <pendio/units.h>
#include <pendio/validators.h>

#include "pendio/host/data_store.h"

using namespace telm::pendio;

namespace {

// One row of a validator table: the text handed to isValid and whether it must be accepted.
struct ValidatorCase {
  std::string text;
  bool valid;
};

// closedOpen covers [0, 10), so 0 is accepted and 10 is refused. Text that is not wholly a number
// is refused ("abc", "", "5x"), and so are nan, inf and 1e400, which is beyond the range of a
// double. Blanks around a number are allowed. getMessage returns an empty string for an accepted
// value; for a refused one it names the range with brackets that match the inclusion flags.
TEST(DoubleRangeValidator, BoundsAndInclusionFlags) {
  DoubleRangeValidator closedOpen(0.0, 10.0, true, false);
  const ValidatorCase cases[] = {{"0", true},     {"10", false},  {"9.999", true}, {"-0.001", false},
                                 {"5.5", true},   {"abc", false}, {"", false},     {"5x", false},
                                 {" 3 ", true},   {"nan", false}, {"inf", false},  {"1e400", false}};
  for (const auto& c : cases) EXPECT_EQ(closedOpen.isValid(c.text), c.valid) << c.text;

  DoubleRangeValidator openClosed(0.0, 10.0, false, true);
  EXPECT_FALSE(openClosed.isValid("0"));
  EXPECT_TRUE(openClosed.isValid("10"));
  EXPECT_EQ(openClosed.getMessage("11"), "Value must be in range (0, 10]");
  EXPECT_EQ(openClosed.getMessage("5"), "");
}

// The range function runs on every isValid call, not once at construction. Raising max from 1 to 3
// turns "2" from refused to accepted, and asked counts exactly two calls, one per validation.
TEST(DoubleRangeValidator, RangeFunctionIsAskedAtEachValidation) {
  double max = 1.0;
  int asked = 0;
  DoubleRangeValidator v([&] {
    ++asked;
    return DoubleRangeValidator::Range{0.0, max, true, true};
  });
  EXPECT_FALSE(v.isValid("2"));
  max = 3.0;
  EXPECT_TRUE(v.isValid("2"));
  EXPECT_EQ(asked, 2);
}

// Only whole numbers are accepted: "2.5", letters, empty text and a value beyond int range are
// refused. The asked form reads its pair at each call, so raising hi from 2 to 3 admits "3".
TEST(IntegerRangeValidator, WholeNumbersWithinFixedOrAskedRange) {
  IntegerRangeValidator fixed(1, 5);
  const ValidatorCase cases[] = {{"1", true}, {"5", true},   {"0", false},  {"6", false},
                                 {"2.5", false}, {"x", false}, {"", false}, {"99999999999999999999", false}};
  for (const auto& c : cases) EXPECT_EQ(fixed.isValid(c.text), c.valid) << c.text;
  int hi = 2;
  IntegerRangeValidator asked([&] { return std::make_pair(0, hi); });
  EXPECT_FALSE(asked.isValid("3"));
  hi = 3;
  EXPECT_TRUE(asked.isValid("3"));
  EXPECT_EQ(fixed.getMessage("9"), "Value must be in range [1, 5]");
}

// Binds three attributes in the constructor to one data model, under the keys count, name and
// gains, each with a default. The macro gives the get_, set_, has_, remove_, reset_ and
// set_..._default members that the test below calls.
class Node {
 public:
  explicit Node(DataModelPtr model) {
    count_.bind("count", 7, model);
    name_.bind("name", std::string("none"), model);
    gains_.bind("gains", std::vector<double>{1.0, 2.0}, model);
  }
  PENDIO_ATTRIBUTE_ACCESSORS(int, count)
  PENDIO_ATTRIBUTE_ACCESSORS(std::string, name)
  PENDIO_ATTRIBUTE_ACCESSORS(std::vector<double>, gains)

 private:
  Attribute<int> count_;
  Attribute<std::string> name_;
  Attribute<std::vector<double>> gains_;
};

// Trace: before any write get_count returns the default 7 while has_count is false. set_count(3)
// writes through to the model. remove_count drops the key. A new default 11 is then read back, and
// reset_count stores that default, so the model holds 11 and has_count is true again.
TEST(Attribute, GeneratedAccessorsReadWriteRemoveResetAndDefault) {
  telm::pendio::host::DataStore store("");
  auto model = store.model("installation/Node");
  Node node(model);
  EXPECT_EQ(node.get_count(), 7);
  EXPECT_FALSE(node.has_count());
  node.set_count(3);
  EXPECT_TRUE(node.has_count());
  EXPECT_EQ(node.get_count(), 3);
  EXPECT_EQ(model->get("count", 0), 3);
  node.remove_count();
  EXPECT_FALSE(node.has_count());
  node.set_count_default(11);
  EXPECT_EQ(node.get_count(), 11);
  node.reset_count();
  EXPECT_TRUE(node.has_count());
  EXPECT_EQ(model->get("count", 0), 11);

  node.set_name("weld");
  EXPECT_EQ(model->get("name", "x"), "weld");
  EXPECT_EQ(node.get_gains(), (std::vector<double>{1.0, 2.0}));
  node.set_gains({3.5});
  EXPECT_EQ(node.get_gains(), (std::vector<double>{3.5}));
}

// With no bind there is no model: set has no effect, get returns the default 2.5, and exist is
// false.
TEST(Attribute, UnboundReadsItsDefaultAndIgnoresWrites) {
  Attribute<double> a;
  a.setDefault(2.5);
  a.set(9.0);
  EXPECT_DOUBLE_EQ(a.get(), 2.5);
  EXPECT_FALSE(a.exist());
}

// One measure row: the SI value, the unit system, the value shown in that system and the unit
// suffix.
struct MeasureCase {
  double si;
  UnitType unit;
  double shown;
  const char* suffix;
};

// 0.0254 m is shown as 1 in imperial and as 25.4 mm in metric, and both convert back to SI.
// TinyTime, Angle, Voltage and Current are shown the same in both systems: 0.25 s as 250 ms, pi
// rad as 180, and 12.5 V round-trips unchanged.
TEST(Measures, ShownValuesAndSuffixesInBothUnitSystems) {
  const MeasureCase lengths[] = {{0.0254, IMPERIAL, 1.0, "in"}, {0.0254, METRIC, 25.4, "mm"}};
  for (const auto& c : lengths) {
    EXPECT_NEAR(Length::fromSI(c.si).getAs(c.unit), c.shown, 1e-9);
    EXPECT_NEAR(Length(c.shown, c.unit).value(), c.si, 1e-12);
    EXPECT_EQ(Length::suffix(c.unit), QString(c.suffix));
  }
  for (UnitType u : {METRIC, IMPERIAL}) {
    EXPECT_NEAR(TinyTime::fromSI(0.25).getAs(u), 250.0, 1e-9);
    EXPECT_EQ(TinyTime::suffix(u), "ms");
    EXPECT_NEAR(Angle::fromSI(3.141592653589793).getAs(u), 180.0, 1e-9);
    EXPECT_EQ(Voltage::suffix(u), "V");
    EXPECT_NEAR(Voltage(12.5, u).getAs(u), 12.5, 1e-12);
    EXPECT_EQ(Current::suffix(u), "A");
  }
}

}  // namespace
