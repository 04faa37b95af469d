/*
 * A frameless panel of up to four stacked push buttons, each reporting one action through
 * sigAction. The constructor builds the buttons from kButtons and stores them in the member
 * pointers in the same order, so kButtons, the fields array and the buttons array in setOption
 * must stay aligned. connectSlotsByName ties each button's clicked signal to the on_<name>_clicked
 * slot by object name, so renaming an entry in kButtons breaks that link.
 */
#include "component/point_set_panel.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Object name, text (translated in the context "PointSetPanel") and reported action, top to bottom.
struct ButtonSpec {
    const char* name;
    const char* text;
    PointSetPanel::Action action;
};
constexpr ButtonSpec kButtons[] = {
    {"pbn_update", QT_TRANSLATE_NOOP("PointSetPanel", "Update Postion"), PointSetPanel::Update},
    {"pbn_moveJ", QT_TRANSLATE_NOOP("PointSetPanel", "Move Joint Here"), PointSetPanel::MoveJHere},
    {"pbn_moveL", QT_TRANSLATE_NOOP("PointSetPanel", "Move Line Here"), PointSetPanel::MoveLHere},
    {"pbn_restore_pose", QT_TRANSLATE_NOOP("PointSetPanel", "Restore previous pose"),
     PointSetPanel::RestorePrePose},
};

}  // namespace

PointSetPanel::PointSetPanel(QWidget* parent) : QWidget(parent) {
    // Registered so sigAction can carry the enum through queued connections.
    qRegisterMetaType<PointSetPanel::Action>("PointSetPanel::Action");
    if (objectName().isEmpty()) setObjectName(QStringLiteral("PointSetPanel"));
    resize(244, 299);
    setWindowTitle(tr("Form"));
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    // Keeps the default side and bottom margins and only pushes the buttons 30 px down.
    QMargins margins = verticalLayout_2->contentsMargins();
    margins.setTop(30);
    verticalLayout_2->setContentsMargins(margins);
    wd_container = new QFrame(this);
    wd_container->setObjectName(QStringLiteral("wd_container"));
    wd_container->setFrameShape(QFrame::NoFrame);
    wd_container->setFrameShadow(QFrame::Raised);
    verticalLayout = new QVBoxLayout(wd_container);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(20);
    // Member slots in kButtons order; the loop fills them top to bottom.
    QPushButton** fields[] = {&pbn_update, &pbn_moveJ, &pbn_moveL, &pbn_restore_pose};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(wd_container);
        button->setObjectName(QLatin1String(kButtons[i].name));
        button->setText(tr(kButtons[i].text));
        verticalLayout->addWidget(button);
        *fields[i] = button;
    }
    verticalLayout_2->addWidget(wd_container);
    QMetaObject::connectSlotsByName(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Starts with the buttons whose flags are in ShowAll visible.
    setOption(ShowAll);
}

void PointSetPanel::setOption(Actions actions) {
    QPushButton* buttons[] = {pbn_update, pbn_moveJ, pbn_moveL, pbn_restore_pose};
    // Each button is visible only if its action's flag is set. For example, setOption(Update |
    // MoveLHere) hides the joint-move and restore buttons.
    for (int i = 0; i < 4; ++i) buttons[i]->setVisible(actions.testFlag(kButtons[i].action));
}

void PointSetPanel::on_pbn_update_clicked() { emit sigAction(Update); }
void PointSetPanel::on_pbn_moveJ_clicked() { emit sigAction(MoveJHere); }
void PointSetPanel::on_pbn_moveL_clicked() { emit sigAction(MoveLHere); }
void PointSetPanel::on_pbn_restore_pose_clicked() { emit sigAction(RestorePrePose); }

// The panel paints nothing itself; its child buttons still paint.
void PointSetPanel::paintEvent(QPaintEvent*) {}
