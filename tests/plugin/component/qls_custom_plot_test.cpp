/*
 * Drives QLsCustomPlot with synthetic mouse events and checks how data loading, zooming, point
 * tooltips and a background picture change its axis ranges. PlotTest shows a 500 x 400 plot with
 * one graph through (0,0) and (10,100), so every test starts from the same fitted ranges.
 * TooltipTest adds two more graphs of five points each and fixes the y range. BackgroundTest
 * attaches a yellow picture with data ranges that limit the axes. Right-button zoom depends on
 * real waiting, because the band only opens after the press has been held past the plot's click
 * timer.
 */
#include "component/qls_custom_plot.h"

#include <gtest/gtest.h>

#include <QRubberBand>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <memory>

#include "widget_test_util.h"

namespace {

using widget_test::mouse;

class PlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot_ = std::make_unique<QLsCustomPlot>();
        plot_->resize(500, 400);
        plot_->show();
        // Waits for exposure so the axis rect has its real geometry before the tests convert
        // between pixels and coordinates.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot_.get()));
        plot_->AddGraph("g", Qt::blue);
        ASSERT_TRUE(plot_->SetData({0, 10}, {0, 100}));
        // Replotting applies the fitted ranges to the axis layout that pixelToCoord and
        // coordToPixel read.
        plot_->replot();
    }
    // The tests check that this band child is hidden again after a zoom or a refused drag.
    QRubberBand* band() { return plot_->findChild<QRubberBand*>(); }
    QCPRange xr() const { return plot_->xAxis->range(); }
    QCPRange yr() const { return plot_->yAxis->range(); }
    // Right press held until the band opens (the click timer needs 200 ms), then dragged by d.
    void rightDrag(QPoint from, QPoint d) {
        // The signal must fire exactly once during the hold. That marks the band as open before
        // the move is sent.
        QSignalSpy zoom(plot_.get(), &QLsCustomPlot::sigReportHasZoom);
        mouse(plot_.get(), QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
        QTest::qWait(300);
        EXPECT_TRUE(QTest::qWaitFor([&] { return zoom.count() == 1; }, 2000)) << "the band opens";
        // The move carries RightButton as a held button with no changed button, as a real drag
        // would.
        mouse(plot_.get(), QEvent::MouseMove, from + d, Qt::NoButton, Qt::RightButton);
        mouse(plot_.get(), QEvent::MouseButtonRelease, from + d, Qt::RightButton, Qt::NoButton);
    }

    std::unique_ptr<QLsCustomPlot> plot_;
};

TEST_F(PlotTest, SetDataFitsTheAxesWithMargins) {
    // The margins reach beyond the data span 0..10 and 0..100. These exact figures pin SetData's
    // margin rule.
    EXPECT_DOUBLE_EQ(xr().lower, -0.1);
    EXPECT_DOUBLE_EQ(xr().upper, 10.101);
    EXPECT_DOUBLE_EQ(yr().lower, -10);
    EXPECT_DOUBLE_EQ(yr().upper, 111);
    EXPECT_EQ(plot_->graph(0)->dataCount(), 2);
    // Unsorted input is sorted by key.
    ASSERT_TRUE(plot_->SetData({3, 1, 2}, {30, 10, 20}));
    // After sorting, the keys are 1, 2, 3, so the first entry holds 10, the value paired with key
    // 1.
    EXPECT_DOUBLE_EQ(plot_->graph(0)->data()->at(0)->value, 10);
}

TEST_F(PlotTest, SetDataRefusesWhatItCannotPlotAndWidensASinglePoint) {
    const QCPRange before = xr();
    // The refused cases are empty data, unequal lengths, and a graph index that does not exist (1
    // with one graph) or is negative. The ranges and the two stored points stay as they were.
    EXPECT_FALSE(plot_->SetData({}, {}));
    EXPECT_FALSE(plot_->SetData({1, 2}, {1}));
    EXPECT_FALSE(plot_->SetData({1}, {1}, 1));
    EXPECT_FALSE(plot_->SetData({1}, {1}, -1));
    EXPECT_EQ(xr(), before);
    EXPECT_EQ(plot_->graph(0)->dataCount(), 2);
    // A single point alone would give zero-width ranges. SetData widens both, and they still
    // contain (5, 7).
    ASSERT_TRUE(plot_->SetData({5}, {7}));
    EXPECT_GT(xr().size(), 0);
    EXPECT_GT(yr().size(), 0);
    EXPECT_TRUE(xr().contains(5));
    EXPECT_TRUE(yr().contains(7));
}

TEST_F(PlotTest, LongRightPressDragZoomsToTheBand) {
    const QPoint from(150, 150);
    // The band runs from pixel (150,150) to (200,200). Y pixels grow downward, so pixel 200 gives
    // the lower value and pixel 150 the upper.
    const double x1 = plot_->xAxis->pixelToCoord(150), x2 = plot_->xAxis->pixelToCoord(200);
    const double y1 = plot_->yAxis->pixelToCoord(200), y2 = plot_->yAxis->pixelToCoord(150);
    rightDrag(from, {50, 50});
    // The release closes the band and applies it as the new axis ranges.
    EXPECT_FALSE(band()->isVisible());
    EXPECT_NEAR(xr().lower, x1, 1e-9);
    EXPECT_NEAR(xr().upper, x2, 1e-9);
    EXPECT_NEAR(yr().lower, y1, 1e-9);
    EXPECT_NEAR(yr().upper, y2, 1e-9);
}

TEST_F(PlotTest, ShortPressAndTinyDragDoNotZoom) {
    const QCPRange x0 = xr(), y0 = yr();
    QSignalSpy zoom(plot_.get(), &QLsCustomPlot::sigReportHasZoom);
    // A press released at once, before the hold time, opens no band and emits no zoom.
    mouse(plot_.get(), QEvent::MouseButtonPress, {150, 150}, Qt::RightButton, Qt::RightButton);
    mouse(plot_.get(), QEvent::MouseButtonRelease, {150, 150}, Qt::RightButton, Qt::NoButton);
    QTest::qWait(300);
    EXPECT_EQ(zoom.count(), 0);
    EXPECT_FALSE(band()->isVisible());

    // The hold is long enough, but the band is only 2 pixels wide, and a band that narrow leaves
    // the ranges unchanged.
    rightDrag({150, 150}, {2, 40});
    EXPECT_FALSE(band()->isVisible());
    EXPECT_EQ(xr(), x0);
    EXPECT_EQ(yr(), y0);
}

TEST_F(PlotTest, DoubleClickZoomsAroundThePointer) {
    const struct {
        Qt::MouseButton button;
        double factor;
    } cases[] = {{Qt::LeftButton, 0.5}, {Qt::RightButton, 2}, {Qt::MiddleButton, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        ASSERT_TRUE(plot_->SetData({0, 10}, {0, 100}));
        const QPoint at(200, 180);
        const double cx = plot_->xAxis->pixelToCoord(at.x()),
                     cy = plot_->yAxis->pixelToCoord(at.y());
        const double xs = xr().size(), ys = yr().size();
        // The release follows the double-click as in a real click sequence. The new ranges must
        // centre on the coordinate under the pointer.
        mouse(plot_.get(), QEvent::MouseButtonDblClick, at, c.button, c.button);
        mouse(plot_.get(), QEvent::MouseButtonRelease, at, c.button, Qt::NoButton);
        EXPECT_NEAR(xr().center(), cx, 1e-9);
        EXPECT_NEAR(yr().center(), cy, 1e-9);
        EXPECT_NEAR(xr().size(), xs * c.factor, 1e-9);
        EXPECT_NEAR(yr().size(), ys * c.factor, 1e-9);
    }
}

TEST_F(PlotTest, WithoutZoomModeNeitherDoubleClickNorRightPressZoom) {
    // With zoom mode off, neither the double-click nor the held right press changes the ranges or
    // emits the signal.
    plot_->setZoomMode(false);
    const QCPRange x0 = xr(), y0 = yr();
    QSignalSpy zoom(plot_.get(), &QLsCustomPlot::sigReportHasZoom);
    mouse(plot_.get(), QEvent::MouseButtonDblClick, {200, 180}, Qt::LeftButton, Qt::LeftButton);
    mouse(plot_.get(), QEvent::MouseButtonRelease, {200, 180}, Qt::LeftButton, Qt::NoButton);
    mouse(plot_.get(), QEvent::MouseButtonPress, {150, 150}, Qt::RightButton, Qt::RightButton);
    QTest::qWait(300);
    mouse(plot_.get(), QEvent::MouseButtonRelease, {150, 150}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(zoom.count(), 0);
    EXPECT_EQ(xr(), x0);
    EXPECT_EQ(yr(), y0);
}

class TooltipTest : public PlotTest {
protected:
    void SetUp() override {
        PlotTest::SetUp();
        // Point tooltips only appear while this flag is set.
        plot_->setBShowPoint(true);
        plot_->AddGraph("g2", Qt::red);
        plot_->AddGraph("g3", Qt::darkGreen);
        // Graph index g holds values 10g to 10g+4 at keys 0, 2.5, 5, 7.5 and 10. So the second
        // graph has 12 at key 5 and the third has 23 at key 7.5.
        for (int g = 0; g < 3; ++g)
            ASSERT_TRUE(
                plot_->SetData({0, 2.5, 5, 7.5, 10},
                               {10. * g, 10. * g + 1, 10. * g + 2, 10. * g + 3, 10. * g + 4}, g));
        // A fixed y range of -5..35 puts every point of the three graphs at a known pixel.
        plot_->yAxis->setRange(-5, 35);
        plot_->replot();
        // Each test starts with no tip left over from an earlier one.
        hideTip();
    }
    static void hideTip() {
        QToolTip::hideText();  // the tip goes after a short delay
        // Waits up to 3 s because the tip only goes after a delay.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
    }
    QPoint pixelOf(double key, double value) const {
        return QPoint(qRound(plot_->xAxis->coordToPixel(key)),
                      qRound(plot_->yAxis->coordToPixel(value)));
    }
    void moveTo(QPoint p) { mouse(plot_.get(), QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
};

TEST_F(TooltipTest, NearAPointShowsItsGraphKeyAndValue) {
    // One pixel off the point still counts as near. The label numbers graphs from 1, prints the
    // key with four decimals and prints the value as it is.
    moveTo(pixelOf(5, 12) + QPoint(1, -1));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("测量点2: (5.0000, 12)"));
    moveTo(pixelOf(7.5, 23) - QPoint(2, 0));  // just left of the point: still that point
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("测量点3: (7.5000, 23)"));
}

TEST_F(TooltipTest, FarFromEveryPointShowsNothing) {
    moveTo(pixelOf(6.25, 12));  // between two keys
    EXPECT_FALSE(QToolTip::isVisible());
    moveTo(pixelOf(5, 17));  // between two graphs
    EXPECT_FALSE(QToolTip::isVisible());
    // With point display off, even an exact hit shows no tip.
    plot_->setBShowPoint(false);
    moveTo(pixelOf(5, 12));
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(TooltipTest, EmptyOrShortGraphsAreSkippedSafely) {
    // The third graph now has 2 points while the first has 5. A lookup at key 10 must not read
    // past the third graph's end, and it still finds the first graph's point (10, 4).
    plot_->graph(2)->setData({0, 2.5}, {20, 21});  // graph 3 is shorter than graph 1
    moveTo(pixelOf(10, 4));
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("测量点1: (10.0000, 4)"));
    hideTip();
    // Once the first graph is empty, no tip appears even over the second graph's point (5, 12).
    plot_->graph(0)->data()->clear();
    moveTo(pixelOf(5, 12));
    EXPECT_FALSE(QToolTip::isVisible());
}

class BackgroundTest : public PlotTest {
protected:
    void SetUp() override {
        PlotTest::SetUp();
        // The plot receives a pointer to this member, which lives as long as the fixture.
        picture_ = QPixmap(200, 100);
        picture_.fill(Qt::yellow);
    }
    void useBackground(QSize size, QCPRange x, QCPRange y) {
        plot_->setBgImg(&picture_);
        plot_->setBgSize(size);
        plot_->setBgXCPRange(x);
        plot_->setBgYCPRange(y);
        // The resize and processEvents deliver a resize event after all background settings have
        // been made.
        plot_->resize(520, 400);
        QApplication::processEvents();
    }
    QPixmap picture_;
};

TEST_F(BackgroundTest, RangesAreClampedIntoThePicture) {
    useBackground({200, 100}, {0, 100}, {0, 50});
    plot_->xAxis->setRange(-20, 80);
    // With x limited to 0..100 and y to 0..50, -20..80 becomes 0..80 and 10..70 becomes 10..50. A
    // range already inside stays as set.
    EXPECT_EQ(xr(), QCPRange(0, 80));
    plot_->yAxis->setRange(10, 70);
    EXPECT_EQ(yr(), QCPRange(10, 50));
    plot_->xAxis->setRange(10, 20);
    EXPECT_EQ(xr(), QCPRange(10, 20));
    EXPECT_FALSE(plot_->axisRect()->background().isNull());
}

TEST_F(BackgroundTest, UnusableBackgroundsAreIgnored) {
    const struct {
        QSize size;
        QCPRange x;
    } cases[] = {{QSize(), {0, 100}}, {QSize(0, 0), {0, 100}}, {QSize(200, 100), {0, 0}}};
    for (const auto& c : cases) {
        useBackground(c.size, c.x, {0, 50});
        plot_->xAxis->setRange(-20, 80);
        EXPECT_EQ(xr(), QCPRange(-20, 80));
    }
}

TEST_F(PlotTest, Snapshot) {
    plot_->AddGraph("current", QColor("#F77234"));
    ASSERT_TRUE(plot_->SetData({0, 2, 4, 6, 8, 10}, {0, 30, 45, 60, 80, 100}, 0));
    plot_->graph(1)->setData({0, 2, 4, 6, 8, 10}, {10, 20, 40, 50, 70, 90});
    plot_->replot();
    // The plot is grabbed under the name plot. The two differently coloured graphs must make the
    // image hold several colours.
    EXPECT_TRUE(widget_test::hasSeveralColours(widget_test::snapshot(plot_.get(), "plot")));
}

}  // namespace
