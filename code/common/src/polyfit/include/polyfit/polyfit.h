#pragma once
// Polynomial fit y = P(x) by least squares, its evaluation and a numeric
// inverse (the x at which P reaches a given y). Not thread-safe: an instance
// must not be fitted while another thread evaluates it.

#include <Eigen/Core>

#include <memory>

class Polyfit {
public:
    using Ptr = std::shared_ptr<Polyfit>;

    Polyfit();

    // Fits a polynomial of degree poly_n to the points (x[i], y[i]).
    // length <= 0 makes the instance unfitted again and answers false.
    // Input that determines no unique polynomial (negative degree, fewer
    // distinct x than coefficients, non-finite values, null arrays) is
    // refused with false and leaves the previous fit in place.
    bool polyfit(const double* x, const double* y, int length, int poly_n);

    // P(x); 0.0 while unfitted.
    double getY(double x) const;

    // Newton's method on P(x) - y from half the largest fitted x.
    double getX(double y);

    bool isFitted() const { return factor_.size() > 0; }
    // Coefficients in ascending powers.
    const Eigen::VectorXd& coefficients() const { return factor_; }
    double xMax() const { return x_max_; }

    // Process-wide instances, one per set-value or measured-value mapping;
    // created unfitted on first request.
    static Ptr givenVotlagePloyfit();
    static Ptr FeedbackCurrentPloyfit();
    static Ptr weldingVotlagePloyfit();
    static Ptr SetCurrentPloyfit();

private:
    double polynomialEval(double x, double y) const;
    double polynomialDerivativeEval(double x) const;

    Eigen::VectorXd factor_;
    double x_max_ = kDefaultXMax;

    static constexpr double kDefaultXMax = 5.0;
};
