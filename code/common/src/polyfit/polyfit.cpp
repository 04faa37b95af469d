/*
 * Fits ascending-power coefficients by least squares, evaluates them and their derivative, and
 * inverts them by Newton steps from half the largest fitted x. Four accessors hand out lazily
 * created shared instances.
 */
#include "polyfit/polyfit.h"

#include <Eigen/QR>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace {

constexpr int kMaxNewtonSteps = 100;
constexpr double kNewtonStepTolerance = 1e-6;

// One shared instance per accessor; the lock only guards the first creation.
Polyfit::Ptr sharedInstance(Polyfit::Ptr& slot) {
    // Taken on every call, and one mutex serves all four slots.
    static std::mutex mtx;
    std::lock_guard<std::mutex> lock(mtx);
    if (!slot) slot = std::make_shared<Polyfit>();
    return slot;
}

Polyfit::Ptr given_voltage_polyfit_;
Polyfit::Ptr given_current_polyfit_;
Polyfit::Ptr welding_voltage_polyfit_;
Polyfit::Ptr welding_current_polyfit_;

}  // namespace

Polyfit::Polyfit() = default;

bool Polyfit::polyfit(const double* x, const double* y, int length, int poly_n) {
    // The instance is unfitted again with x_max_ 5, so getX then answers 2.5.
    if (length <= 0) {
        factor_.resize(0);
        x_max_ = kDefaultXMax;
        return false;
    }
    // Refusals here leave factor_ and x_max_ as they were. A degree-2 fit needs at least three
    // points.
    if (!x || !y || poly_n < 0 || length < poly_n + 1) return false;
    for (int i = 0; i < length; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return false;

    const int columns = poly_n + 1;
    Eigen::MatrixXd a(length, columns);
    Eigen::VectorXd b(length);
    for (int i = 0; i < length; ++i) {
        // Row i holds 1, x, x², …, and std::pow(0, 0) is 1.
        for (int j = 0; j < columns; ++j) a(i, j) = std::pow(x[i], j);
        b(i) = y[i];
    }
    // Column-pivoting QR gives both the rank test and the least-squares solve.
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
    // Fewer distinct x than coefficients: infinitely many polynomials fit.
    if (qr.rank() < columns) return false;
    Eigen::VectorXd solution = qr.solve(b);
    if (!solution.allFinite()) return false;

    factor_ = std::move(solution);
    // Example: x = {0,1,2}, y = {1,3,5} at degree 1 gives factor_ = {1, 2} and x_max_ = 2.
    x_max_ = *std::max_element(x, x + length);
    return true;
}

double Polyfit::getY(double x) const {
    double sum = 0.0;
    for (Eigen::Index i = 0; i < factor_.size(); ++i)
        sum += factor_[i] * std::pow(x, static_cast<double>(i));
    return sum;
}

double Polyfit::polynomialEval(double x, double y) const { return getY(x) - y; }

double Polyfit::polynomialDerivativeEval(double x) const {
    double sum = 0.0;
    for (Eigen::Index i = 0; i + 1 < factor_.size(); ++i)
        sum += static_cast<double>(i + 1) * factor_[i + 1] * std::pow(x, static_cast<double>(i));
    return sum;
}

double Polyfit::getX(double y) {
    // With that fit, getX(5) starts at 1: f = −2, d = 2, x_new = 2. The next step moves by 0 and
    // returns 2.
    double x = 0.5 * x_max_;
    if (factor_.size() == 0) return x;
    double x_new = x;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const double f = polynomialEval(x, y);
        if (factor_.size() < 2) return x;
        const double d = polynomialDerivativeEval(x);
        // At a flat point the current x is returned instead of dividing by nearly zero.
        if (std::abs(d) < std::numeric_limits<double>::epsilon()) return x;
        x_new = x - f / d;
        if (std::abs(x_new - x) < kNewtonStepTolerance) return x_new;
        x = x_new;
    }
    // Without convergence, the last iterate is returned.
    return x_new;
}

Polyfit::Ptr Polyfit::givenVotlagePloyfit() { return sharedInstance(given_voltage_polyfit_); }
Polyfit::Ptr Polyfit::FeedbackCurrentPloyfit() { return sharedInstance(given_current_polyfit_); }
Polyfit::Ptr Polyfit::weldingVotlagePloyfit() { return sharedInstance(welding_voltage_polyfit_); }
Polyfit::Ptr Polyfit::SetCurrentPloyfit() { return sharedInstance(welding_current_polyfit_); }
