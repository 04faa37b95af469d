#pragma once
// The floating identification form: while a point is taught it shows whether
// the seam sensor sees a valid target and the recognised point in millimetres,
// refreshed every 200 ms while shown. The weld model makes it, shows and hides
// it; it reads the sensor through the live line-laser node. GUI thread only.

#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <memory>

class Ui_Identifyform;
class WeldModel;

class Identifyform : public QWidget {
    Q_OBJECT
public:
    Identifyform(std::shared_ptr<WeldModel> model, QWidget* parent);
    ~Identifyform() override;

    void setState(bool ok, QWidget* wd);
    const QTimer& refreshTimer() const { return state_timer_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private slots:
    void on_pbn_close_clicked();

private:
    void qssInit();
    void refresh();

    Ui_Identifyform* ui;
    bool press_ = false;
    QPoint pos_;
    QTimer state_timer_;
    std::shared_ptr<WeldModel> model_;
    bool failing_ = false;  // the last tick's remote call failed (logged once per streak)
};
