#pragma once
// The plug-in's chart: QCustomPlot with a fixed set-up, styled line graphs, axes fitted to the
// data, rubber-band zoom after a long right press, zoom by double click, a tooltip with the nearest
// data point, and a background picture that follows (and bounds) the axis ranges.
// GUI thread only. Heavy header: include it only where a plot is built.
#include <qcustomplot.h>

#include <QPixmap>
#include <QTimer>

class QRubberBand;

class QLsCustomPlot : public QCustomPlot {
    Q_OBJECT

public:
    explicit QLsCustomPlot(QWidget* parent = nullptr);

    // A line graph on the bottom and left axes: pen width 2, scatter points of `ssCircle`.
    QCPGraph* AddGraph(const QString& graphName, const QColor& graphColor,
                       QCPScatterStyle::ScatterShape ssCircle = QCPScatterStyle::ssCircle);
    // Replaces graph graphIndex's data and fits both axes to it (x with 1 %, y with 10 % margins).
    // Refused (false, nothing changed) for empty or unequal lists or a missing graph.
    bool SetData(const QVector<double>& key, const QVector<double>& value, int graphIndex = 0);

    void setZoomMode(bool zoomMode) { mZoomMode = zoomMode; }
    void setBShowPoint(bool bShowPoint) { m_bShowPoint = bShowPoint; }

    // Background picture: not owned, the caller keeps it alive while it is set. The setters do not
    // redraw.
    const QPixmap* bgImg() const { return m_bgImg; }
    void setBgImg(const QPixmap* bgImg) { m_bgImg = bgImg; }
    QSize bgSize() const { return m_bgSize; }
    void setBgSize(const QSize& bgSize) { m_bgSize = bgSize; }
    QCPRange bgXCPRange() const { return m_bgXCPRange; }
    void setBgXCPRange(const QCPRange& range) { m_bgXCPRange = range; }
    QCPRange bgYCPRange() const { return m_bgYCPRange; }
    void setBgYCPRange(const QCPRange& range) { m_bgYCPRange = range; }

signals:
    void sigReportHasZoom();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slotClicked();
    void slotXRangeChanged(const QCPRange& newRange);
    void slotYRangeChanged(const QCPRange& newRange);

private:
    void PlotInit();
    void ShowPoint(QMouseEvent* event);
    void BgResize();
    // A picture with a usable size and ranges; everything about the background needs one.
    bool hasBackground() const;
    void clampToBackground(QCPAxis* axis, const QCPRange& newRange, const QCPRange& bgRange);

    bool mZoomMode = true;
    QRubberBand* mRubberBand;
    QPoint mOrigin;
    QTimer m_clickedTimer;
    Qt::MouseButtons m_clickedMouseButton = Qt::NoButton;
    const QPixmap* m_bgImg = nullptr;
    QSize m_bgSize;
    QCPRange m_bgXCPRange{0, 0};
    QCPRange m_bgYCPRange{0, 0};
    QSize m_bgShowSize;
    bool m_bShowPoint = false;
};
