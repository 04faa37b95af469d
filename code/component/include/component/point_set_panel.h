#pragma once
// A column of up to four buttons for a taught point: take the robot's position, move there by a
// joint or a line move, return to the pose before the last move. It only reports the button
// pressed; the owning page does the robot work. GUI thread only.
#include <QWidget>

class QFrame;
class QPushButton;
class QVBoxLayout;

class PointSetPanel : public QWidget {
    Q_OBJECT

public:
    enum Action { Update = 1, MoveJHere = 2, MoveLHere = 4, RestorePrePose = 8, ShowAll = 15 };
    Q_ENUM(Action)
    Q_DECLARE_FLAGS(Actions, Action)
    Q_FLAG(Actions)

    explicit PointSetPanel(QWidget* parent = nullptr);

    // Shows the buttons whose flag is in `actions` and hides the others.
    void setOption(Actions actions);

signals:
    void sigAction(PointSetPanel::Action action);

private slots:
    void on_pbn_update_clicked();
    void on_pbn_moveJ_clicked();
    void on_pbn_moveL_clicked();
    void on_pbn_restore_pose_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* verticalLayout_2;
    QFrame* wd_container;
    QVBoxLayout* verticalLayout;
    QPushButton* pbn_update;
    QPushButton* pbn_moveJ;
    QPushButton* pbn_moveL;
    QPushButton* pbn_restore_pose;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PointSetPanel::Actions)
