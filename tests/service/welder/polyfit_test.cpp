/*
 * Checks Polyfit, which fits a least-squares polynomial to x/y samples, evaluates it with getY and
 * inverts it with getX. A fit that is refused keeps the previous coefficients, while empty input
 * resets the instance to its unfitted defaults (getY 0, xMax 5, getX 2.5). The last test covers
 * the four shared instances returned by static accessors.
 */
#include "polyfit/polyfit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Points {
    std::vector<double> x, y;
};

// Evaluates the polynomial with coefficients in ascending powers: {0, 50} at x = 10 gives 0 +
// 50·10 = 500.
Points sample(const std::vector<double>& coefficients, const std::vector<double>& xs) {
    Points p{xs, {}};
    for (double x : xs) {
        double y = 0.0;
        for (size_t i = 0; i < coefficients.size(); ++i) y += coefficients[i] * std::pow(x, i);
        p.y.push_back(y);
    }
    return p;
}

// Passes raw arrays and a count to polyfit; the x and y vectors must be the same length.
bool fit(Polyfit& f, const Points& p, int degree) {
    return f.polyfit(p.x.data(), p.y.data(), static_cast<int>(p.x.size()), degree);
}

TEST(PolyfitTest, UnfittedInstanceAnswersZeroAndHalfTheDefaultRange) {
    Polyfit f;
    EXPECT_FALSE(f.isFitted());
    EXPECT_DOUBLE_EQ(f.getY(3.0), 0.0);
    // An unfitted instance answers half of its default xMax of 5.
    EXPECT_DOUBLE_EQ(f.getX(123.0), 2.5);
}

struct RecoveryCase {
    const char* name;
    std::vector<double> coefficients;
    std::vector<double> xs;
};

std::ostream& operator<<(std::ostream& os, const RecoveryCase& c) { return os << c.name; }

class PolyfitRecovery : public ::testing::TestWithParam<RecoveryCase> {};

// With as many or more exact samples than coefficients the fit must give the
// polynomial back, whatever the order of the samples.
TEST_P(PolyfitRecovery, RecoversKnownPolynomial) {
    const auto& c = GetParam();
    Polyfit f;
    // n coefficients call for degree n - 1, so the constant case fits degree 0.
    const int degree = static_cast<int>(c.coefficients.size()) - 1;
    ASSERT_TRUE(fit(f, sample(c.coefficients, c.xs), degree));
    // coefficients() has degree + 1 entries, constant term first, matching the order sample uses.
    ASSERT_EQ(f.coefficients().size(), static_cast<Eigen::Index>(c.coefficients.size()));
    for (size_t i = 0; i < c.coefficients.size(); ++i)
        EXPECT_NEAR(f.coefficients()[i], c.coefficients[i], 1e-7) << "coefficient " << i;
    for (double x : c.xs) EXPECT_NEAR(f.getY(x), sample(c.coefficients, {x}).y[0], 1e-6);
}

// Exact fits with the minimum number of points (the line and the parabola, the latter given out of
// order), an overdetermined cubic with 11 points, and a constant.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolyfitRecovery,
    ::testing::Values(RecoveryCase{"line_through_two_points", {0.0, 50.0}, {0.0, 10.0}},
                      RecoveryCase{"parabola_unordered", {1.0, -2.0, 0.5}, {4.0, 0.0, 2.0}},
                      RecoveryCase{"cubic_overdetermined", {0.3, 1.5, -0.2, 0.04}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                      RecoveryCase{"constant", {7.25}, {1.0, 2.0, 3.0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolyfitTest, LineThroughOriginInvertsExactly) {
    Polyfit f;
    ASSERT_TRUE(fit(f, {{0.0, 10.0}, {0.0, 500.0}}, 1));
    // xMax is the largest sample x.
    EXPECT_DOUBLE_EQ(f.xMax(), 10.0);
    EXPECT_NEAR(f.getY(4.0), 200.0, 1e-9);
    EXPECT_NEAR(f.getX(250.0), 5.0, 1e-9);
}

TEST(PolyfitTest, NonCollinearPointsGiveTheLeastSquaresLine) {
    Polyfit f;
    // For (0,0), (1,1), (2,0), symmetry about x = 1 makes the best slope 0, and the intercept is
    // the mean y, 1/3.
    ASSERT_TRUE(fit(f, {{0.0, 1.0, 2.0}, {0.0, 1.0, 0.0}}, 1));
    EXPECT_NEAR(f.coefficients()[0], 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(f.coefficients()[1], 0.0, 1e-12);
}

TEST(PolyfitTest, InverseOfMonotonicCubicIsWithinTolerance) {
    Polyfit f;
    // Current mapping shape: 0..10 V to about 0..520 A, gently curved.
    ASSERT_TRUE(fit(f, sample({2.0, 40.0, 1.5, -0.05}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 3));
    for (double volts : {0.5, 2.5, 5.0, 7.3, 9.9}) {
        // Going forward and back again must return the starting voltage across the range.
        const double x = f.getX(f.getY(volts));
        EXPECT_NEAR(x, volts, 1e-6) << "at " << volts;
    }
}

TEST(PolyfitTest, DegreeZeroInverseIsHalfTheLargestSample) {
    Polyfit f;
    // A degree-0 fit has no slope to invert, so getX ignores its argument and returns half the
    // largest x: 8 / 2 = 4.
    ASSERT_TRUE(fit(f, {{1.0, 8.0, 3.0}, {4.0, 4.0, 4.0}}, 0));
    EXPECT_DOUBLE_EQ(f.getX(-100.0), 4.0);
    EXPECT_DOUBLE_EQ(f.getX(4.0), 4.0);
}

TEST(PolyfitTest, NewtonStopsAfterItsStepLimitWhenThereIsNoRoot) {
    Polyfit f;
    // x^2 + 1 never reaches 0: the iteration wanders and must still end.
    ASSERT_TRUE(fit(f, sample({1.0, 0.0, 1.0}, {-2.0, 1.0, 3.0}), 2));
    // x² + 1 is never below 1, so the value returned must not look like a root near 0.
    const double x = f.getX(0.0);
    EXPECT_GT(f.getY(x), 0.5);
}

TEST(PolyfitTest, EmptyInputMakesAFittedInstanceUnfitted) {
    Polyfit f;
    ASSERT_TRUE(fit(f, {{0.0, 10.0}, {0.0, 500.0}}, 1));
    // An empty call returns false and also clears the earlier fit, unlike the degenerate inputs
    // below.
    EXPECT_FALSE(f.polyfit(nullptr, nullptr, 0, 1));
    EXPECT_FALSE(f.isFitted());
    EXPECT_DOUBLE_EQ(f.xMax(), 5.0);
    EXPECT_DOUBLE_EQ(f.getX(42.0), 2.5);
}

struct DegenerateCase {
    const char* name;
    Points points;
    int degree;
};

std::ostream& operator<<(std::ostream& os, const DegenerateCase& c) { return os << c.name; }

class PolyfitDegenerate : public ::testing::TestWithParam<DegenerateCase> {};

// Input that fixes no unique polynomial is refused and the previous fit stays.
TEST_P(PolyfitDegenerate, IsRefusedAndKeepsThePreviousFit) {
    const auto& c = GetParam();
    Polyfit f;
    ASSERT_TRUE(fit(f, {{0.0, 10.0}, {0.0, 500.0}}, 1));
    EXPECT_FALSE(fit(f, c.points, c.degree));
    EXPECT_NEAR(f.getY(4.0), 200.0, 1e-9);
    EXPECT_DOUBLE_EQ(f.xMax(), 10.0);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Every case must return false: identical x values, too few distinct x values or points for the
// degree, a negative degree, and NaN or infinity in the samples.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolyfitDegenerate,
    ::testing::Values(DegenerateCase{"all_x_equal", {{2.0, 2.0, 2.0}, {1.0, 2.0, 3.0}}, 1},
                      DegenerateCase{"too_few_distinct_x", {{1.0, 1.0, 3.0}, {1.0, 2.0, 3.0}}, 2},
                      DegenerateCase{"fewer_points_than_coefficients", {{1.0, 2.0}, {1.0, 2.0}}, 3},
                      DegenerateCase{"negative_degree", {{1.0, 2.0}, {1.0, 2.0}}, -1},
                      DegenerateCase{"nan_sample", {{1.0, kNaN}, {1.0, 2.0}}, 1},
                      DegenerateCase{"infinite_value", {{1.0, 2.0}, {1.0, kInf}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Each accessor returns the same pointer on every call, and the four accessors return four
// different instances.
TEST(PolyfitTest, SharedInstancesAreCreatedOnceEach) {
    const auto a = Polyfit::givenVotlagePloyfit();
    EXPECT_EQ(a, Polyfit::givenVotlagePloyfit());
    const auto all = {a, Polyfit::FeedbackCurrentPloyfit(), Polyfit::weldingVotlagePloyfit(),
                      Polyfit::SetCurrentPloyfit()};
    for (auto i = all.begin(); i != all.end(); ++i)
        for (auto j = std::next(i); j != all.end(); ++j) EXPECT_NE(*i, *j);
    // Nothing in this test fits this instance, so it answers the unfitted default.
    EXPECT_DOUBLE_EQ(Polyfit::FeedbackCurrentPloyfit()->getX(300.0), 2.5);
}

}  // namespace
