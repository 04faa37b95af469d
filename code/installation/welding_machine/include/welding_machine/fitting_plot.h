#pragma once
// The plot beside a fitting table: the sample points of one conversion joined by straight lines,
// welding value across, analog volts up. GUI thread only.

#include <QWidget>
#include <vector>

#include "common/metatype/welding_curve.h"

class QLsCustomPlot;
class QCPGraph;

class FittingPlot : public QWidget {
    Q_OBJECT

public:
    explicit FittingPlot(QWidget* parent = nullptr);

    void initPlot();
    void setXAxisLabel(const QString& label);
    void setRange(const double& x_min, const double& x_max, const double& y_min, const double& y_max);
    // Draws the points in the order given; the axes run from the first point to the last.
    void setData(const std::vector<WeldingDataPoint>& points);

    // The chart itself (tests and screenshots read its axes).
    QLsCustomPlot* plot() const { return plot_; }

private:
    QLsCustomPlot* plot_ = nullptr;
    QCPGraph* graph_data_ = nullptr;
};
