/*
 * A QCustomPlot subclass that adds data fitting, right-button rubber-band zoom, double-click zoom,
 * a hover tooltip for the nearest data point and an optional background image cropped to the
 * visible axis ranges. A press starts a 200 ms timer. If the timer fires before a double-click
 * stops it, and the right button was held in zoom mode, a rubber band opens, follows mouse moves
 * and is applied on release. Axis range changes go through clampToBackground, which keeps the
 * ranges inside the background's coordinate span and crops the image again.
 */
#include "component/qls_custom_plot.h"

#include <QCursor>
#include <QRubberBand>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// [min, max] widened by `margin` of its span at each end in turn; a single value gets a span of 2.
QCPRange fitted(const QVector<double>& values, double margin) {
    // Requires a non-empty vector, which SetData checks. With margin 0.1, values {2, 4} give 1.8
    // and then 4.22, since the upper step uses the already widened span 2.2. A single value 5
    // becomes 4..6, then 3.8..6.22.
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    QCPRange r(*lo, *hi);
    if (!(r.upper > r.lower)) {
        r.lower -= 1;
        r.upper += 1;
    }
    r.lower -= margin * (r.upper - r.lower);
    r.upper += margin * (r.upper - r.lower);
    return r;
}

}  // namespace

// The rubber band is a child of the plot and is deleted with it; the click timer's timeout drives
// the delayed right-press handling.
QLsCustomPlot::QLsCustomPlot(QWidget* parent)
    : QCustomPlot(parent), mRubberBand(new QRubberBand(QRubberBand::Rectangle, this)) {
    PlotInit();
    connect(&m_clickedTimer, &QTimer::timeout, this, &QLsCustomPlot::slotClicked);
}

// Turns on drag, wheel zoom and plottable selection, a boxed axis rect and no antialiasing. It
// also hooks both axes' range changes so they stay inside the background image's ranges.
void QLsCustomPlot::PlotInit() {
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom | QCP::iSelectPlottables);
    legend->setVisible(true);
    legend->setFont(QFont(QStringLiteral("Helvetica"), 9));
    axisRect()->setupFullAxesBox(false);
    setNotAntialiasedElements(QCP::aeAll);
    setSelectionTolerance(1);
    if (m_bgImg) axisRect()->setBackground(*m_bgImg, true, Qt::IgnoreAspectRatio);
    // Registered so QCPRange can travel through queued connections.
    qRegisterMetaType<QCPRange>("QCPRange");
    connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            &QLsCustomPlot::slotXRangeChanged);
    connect(yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            &QLsCustomPlot::slotYRangeChanged);
    replot();
}

// Adds a graph on the main axes with a 2 px solid line and filled scatter markers of size 1 in the
// same colour. Returns null if QCustomPlot refuses the graph.
QCPGraph* QLsCustomPlot::AddGraph(const QString& graphName, const QColor& graphColor,
                                  QCPScatterStyle::ScatterShape ssCircle) {
    QCPGraph* graph = addGraph(xAxis, yAxis);
    if (!graph) return nullptr;
    graph->setName(graphName);
    const QPen pen(graphColor, 2, Qt::SolidLine);
    graph->setPen(pen);
    graph->setScatterStyle(QCPScatterStyle(ssCircle, pen, QBrush(graphColor), 1));
    graph->setLineStyle(QCPGraph::lsLine);
    return graph;
}

// Rejects empty or unequal vectors and any graph index outside 0..graphCount()-1. Both axes are
// refitted first, keys with a 1 % margin and values with 10 %, and the background hooks may clamp
// them. The data is then set as unsorted, so QCustomPlot sorts it by key. No replot is done here.
bool QLsCustomPlot::SetData(const QVector<double>& key, const QVector<double>& value,
                            int graphIndex) {
    if (key.isEmpty() || key.size() != value.size() || graphIndex < 0 || graphIndex >= graphCount())
        return false;
    xAxis->setRange(fitted(key, 0.01));
    yAxis->setRange(fitted(value, 0.1));
    graph(graphIndex)->setData(key, value, false);
    return true;
}

void QLsCustomPlot::mousePressEvent(QMouseEvent* event) {
    // Only a press with just the right button held in zoom mode sets the band origin; every press
    // restarts the 200 ms timer.
    if (mZoomMode && event->buttons() == Qt::RightButton) mOrigin = event->pos();
    m_clickedMouseButton = event->buttons();
    m_clickedTimer.start(200);
    QCustomPlot::mousePressEvent(event);
}

void QLsCustomPlot::slotClicked() {
    // The timer acts as a single shot: a press not followed by a double-click within 200 ms opens
    // a zero-size band at the press origin and reports the zoom.
    m_clickedTimer.stop();
    if (!mZoomMode || m_clickedMouseButton != Qt::RightButton) return;
    mRubberBand->setGeometry(QRect(mOrigin, QSize()));
    mRubberBand->show();
    emit sigReportHasZoom();
}

void QLsCustomPlot::mouseMoveEvent(QMouseEvent* event) {
    // The band stretches to the current pointer in any direction, then the hover tooltip is
    // updated.
    if (mRubberBand->isVisible())
        mRubberBand->setGeometry(QRect(mOrigin, event->pos()).normalized());
    ShowPoint(event);
    QCustomPlot::mouseMoveEvent(event);
}

void QLsCustomPlot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        m_clickedMouseButton = Qt::NoButton;
        if (mRubberBand->isVisible()) {
            const QRect band = mRubberBand->geometry();
            mRubberBand->hide();
            // A band of two pixels or less across is a slip of the finger, not a zoom.
            if (band.right() - band.left() > 2) {
                xAxis->setRange(xAxis->pixelToCoord(band.left()),
                                xAxis->pixelToCoord(band.right()));
                // Pixel y grows downward, so the band's bottom gives the lower value and its top
                // the upper.
                yAxis->setRange(yAxis->pixelToCoord(band.bottom()),
                                yAxis->pixelToCoord(band.top()));
                replot();
            }
        }
    }
    QCustomPlot::mouseReleaseEvent(event);
}

// Zooms about the pointer: a left double-click halves both spans, a right one doubles them, and
// any other button keeps them and only recentres. Example: x range 0..100 with a left double-click
// at x = 30 gives 5..55. Out of zoom mode the event is not passed to QCustomPlot.
void QLsCustomPlot::mouseDoubleClickEvent(QMouseEvent* event) {
    m_clickedTimer.stop();
    if (!mZoomMode) return;
    const double cx = xAxis->pixelToCoord(event->pos().x());
    const double cy = yAxis->pixelToCoord(event->pos().y());
    double factor = 1;
    if (event->buttons() == Qt::LeftButton) factor = 0.5;
    if (event->buttons() == Qt::RightButton) factor = 2;
    const double xs = xAxis->range().size() * factor;
    const double ys = yAxis->range().size() * factor;
    xAxis->setRange(cx - xs / 2, cx + xs / 2);
    yAxis->setRange(cy - ys / 2, cy + ys / 2);
    replot();
}

void QLsCustomPlot::ShowPoint(QMouseEvent* event) {
    // A tooltip appears only when enabled, with graphs present, and with the pointer's x inside
    // the visible x range.
    if (!m_bShowPoint || graphCount() == 0) return;
    const QPoint pos = event->localPos().toPoint();
    const float x = static_cast<float>(xAxis->pixelToCoord(pos.x()));
    const float y = static_cast<float>(yAxis->pixelToCoord(pos.y()));
    const QCPRange xr = xAxis->range();
    const QCPRange yr = yAxis->range();
    if (x < static_cast<float>(xr.lower) || x > static_cast<float>(xr.upper)) return;

    const QSharedPointer<QCPGraphDataContainer> first = graph(0)->data();
    if (first->isEmpty()) return;
    const int last = first->size() - 1;
    // The points on either side of x: the first at or after it, and the one before that.
    const int after =
        std::min(static_cast<int>(first->findBegin(x, false) - first->constBegin()), last);
    const int before = std::max(after - 1, 0);
    const auto key_distance = [&](int i) {
        return std::fabs(static_cast<float>(first->at(i)->key) - x);
    };
    // Ties go to the later point. Example: keys 0, 1, 2, 3 and x = 1.4 give after = 2 and before =
    // 1, with distances 0.6 and 0.4, so index 1.
    const int index = key_distance(after) <= key_distance(before) ? after : before;
    const double key = first->at(index)->key;

    // The graph whose value at that index is nearest to the pointer; graphs too short are skipped.
    const int graphs = std::min(static_cast<int>(xAxis->graphs().size()), graphCount());
    int chosen = -1;
    float nearest = std::numeric_limits<float>::infinity();
    for (int g = 0; g < graphs; ++g) {
        const QSharedPointer<QCPGraphDataContainer> data = graph(g)->data();
        if (index >= data->size()) continue;
        const float d = std::fabs(static_cast<float>(data->at(index)->value) - y);
        if (d < nearest) {
            nearest = d;
            chosen = g;
        }
    }
    if (chosen < 0) return;
    // Shown only if the point lies within a fortieth of the visible span on both axes; with a y
    // span of 200, that means within 5 units.
    if (!(nearest < static_cast<float>(yr.size()) / 40) ||
        !(std::fabs(static_cast<float>(key) - x) < static_cast<float>(xr.size()) / 40))
        return;
    const double value = graph(chosen)->data()->at(index)->value;
    // The graph number is 1-based; the key shows four decimals and the value six significant
    // digits.
    const QString text = QStringLiteral("测量点%1: (%2, %3)")
                             .arg(chosen + 1)
                             .arg(key, 0, 'f', 4)
                             .arg(QString::number(value, 'g', 6));
    QToolTip::showText(QCursor::pos(), text, this);
}

// A background counts only when the image is set and non-null and its pixel size and both
// coordinate ranges are positive.
bool QLsCustomPlot::hasBackground() const {
    return m_bgImg && !m_bgImg->isNull() && m_bgSize.width() > 0 && m_bgSize.height() > 0 &&
           m_bgXCPRange.size() > 0 && m_bgYCPRange.size() > 0;
}

void QLsCustomPlot::resizeEvent(QResizeEvent* event) {
    if (hasBackground()) {
        // The display size is the widget size scaled by coordinate span per image pixel. An 800 px
        // wide plot, an x span of 100 and a 400 px image give 200 px.
        m_bgShowSize = QSize(static_cast<int>(width() * m_bgXCPRange.size() / m_bgSize.width()),
                             static_cast<int>(height() * m_bgYCPRange.size() / m_bgSize.height()));
        BgResize();
        replot();
    }
    QCustomPlot::resizeEvent(event);
}

// Crops the part of the image under the visible ranges and scales it, keeping its aspect ratio, to
// m_bgShowSize. Image rows run top-down, so y is measured from the range's upper end. Example: an
// x range of 0..100 over 400 px gives 4 px per unit, so a visible 25..50 crops columns 100 to 200.
// A null crop leaves the previous background in place.
void QLsCustomPlot::BgResize() {
    if (!hasBackground() || m_bgShowSize.isEmpty()) return;
    const QCPRange xr = xAxis->range();
    const QCPRange yr = yAxis->range();
    const double sx = m_bgSize.width() / m_bgXCPRange.size();
    const double sy = m_bgSize.height() / m_bgYCPRange.size();
    const int x1 = static_cast<int>((xr.lower - m_bgXCPRange.lower) * sx);
    const int x2 = static_cast<int>((xr.upper - m_bgXCPRange.lower) * sx);
    const int y1 = static_cast<int>((m_bgYCPRange.upper - yr.upper) * sy);
    const int y2 = static_cast<int>((m_bgYCPRange.upper - yr.lower) * sy);
    const QPixmap part = m_bgImg->copy(QRect(QPoint(x1, y1), QPoint(x2, y2)));
    if (part.isNull()) return;
    axisRect()->setBackground(
        part.scaled(m_bgShowSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    replot();
}

void QLsCustomPlot::clampToBackground(QCPAxis* axis, const QCPRange& newRange,
                                      const QCPRange& bgRange) {
    if (!hasBackground()) return;
    if (newRange.lower < bgRange.lower || newRange.upper > bgRange.upper)
        axis->setRange(std::max(newRange.lower, bgRange.lower),
                       std::min(newRange.upper, bgRange.upper));
    BgResize();
}

void QLsCustomPlot::slotXRangeChanged(const QCPRange& newRange) {
    clampToBackground(xAxis, newRange, m_bgXCPRange);
}

void QLsCustomPlot::slotYRangeChanged(const QCPRange& newRange) {
    clampToBackground(yAxis, newRange, m_bgYCPRange);
}
