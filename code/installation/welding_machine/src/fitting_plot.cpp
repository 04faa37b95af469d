/*
 * Draws welding data points as one line graph, welder value on x against machine value on y,
 * inside a plot that takes no mouse input or zoom. The constructor puts the plot in a layout with
 * no margins, then initPlot styles the axes and creates the graph, so graph_data_ exists before
 * any setData call. setData replaces every point and fits both axes to the first and last point.
 * An empty list restores the default ranges.
 */
#include "welding_machine/fitting_plot.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "component/qls_custom_plot.h"

namespace {

constexpr double kDefaultXMax = 100.0;
constexpr double kDefaultYMax = 10.0;

// An axis from `from` to `to`; a single value sits in the middle of the default span instead,
// since the chart keeps its old range for an empty one.
std::pair<double, double> axisSpan(double from, double to, double default_span) {
    // Distinct ends are returned as they are, even when from is greater than to; equal ends are
    // centred, e.g. from 3 to 3 with span 100 gives -47 to 53.
    if (from != to) return {from, to};
    return {from - default_span / 2, from + default_span / 2};
}

}  // namespace

FittingPlot::FittingPlot(QWidget* parent) : QWidget(parent), plot_(new QLsCustomPlot(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(plot_);
    plot_->setInteractions(QCP::Interactions());
    plot_->setZoomMode(false);
    initPlot();
}

void FittingPlot::initPlot() {
    plot_->legend->setVisible(false);
    plot_->yAxis->setLabel(QCoreApplication::translate("FittingPlot", "Simulated Value(V)"));
    for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
        axis->setTicks(true);
        axis->setTickLabels(true);
    }
    plot_->axisRect()->setupFullAxesBox(false);  // top and right axes shown, ranges not linked

    // Clearing first leaves graph_data_ as the plot's only graph.
    plot_->clearGraphs();
    graph_data_ = plot_->addGraph(plot_->xAxis, plot_->yAxis);
    QPen pen(QColor(Qt::green), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    graph_data_->setPen(pen);
    graph_data_->setLineStyle(QCPGraph::lsLine);
    graph_data_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::red), QBrush(Qt::red), 6));
    setRange(0.0, kDefaultXMax, 0.0, kDefaultYMax);
}

void FittingPlot::setXAxisLabel(const QString& label) { plot_->xAxis->setLabel(label); }

void FittingPlot::setRange(const double& x_min, const double& x_max, const double& y_min, const double& y_max) {
    plot_->xAxis->setRange(x_min, x_max);
    plot_->yAxis->setRange(y_min, y_max);
}

void FittingPlot::setData(const std::vector<WeldingDataPoint>& points) {
    // Old points go before the empty check, so an empty list leaves a blank graph on the 0–100 by
    // 0–10 default axes.
    graph_data_->data()->clear();
    if (points.empty()) {
        setRange(0.0, kDefaultXMax, 0.0, kDefaultYMax);
    } else {
        QVector<double> keys;
        QVector<double> values;
        for (const WeldingDataPoint& p : points) {
            keys.push_back(p.welder_value);
            values.push_back(p.machine_value);
        }
        graph_data_->setData(keys, values);  // sorted by key
        // Both ranges come from the first and last point only: the y range runs from the first
        // machine value to the last, not from the smallest to the largest.
        const auto x = axisSpan(points.front().welder_value, points.back().welder_value, kDefaultXMax);
        const auto y = axisSpan(points.front().machine_value, points.back().machine_value, kDefaultYMax);
        setRange(x.first, x.second, y.first, y.second);
    }
    plot_->replot(QCustomPlot::rpRefreshHint);
}
