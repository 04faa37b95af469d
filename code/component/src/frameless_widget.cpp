/*
 * Puts a widget inside a frameless, translucent dialog window. The window shows it either as a
 * card, optionally under a title bar, or as a drawer along the right edge, and can dim the whole
 * area it covers. embed builds the container on the widget's parent and places the widget. The
 * has_title_bar and has_mask_layer setters emit signals whose slots, connected in setupUi, reshape
 * the form. An event filter on the embedded widget makes the container follow its showing, hiding
 * and destruction, and one on the parent makes it follow the parent's moves.
 */
#include "component/frameless_widget.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "component/drop_shadow.h"
#include "global/func_global.h"
#include "global/welding_log.h"

// The container's form; its object names are part of the style sheet's vocabulary.
class Ui_FramelessWidget {
public:
    // The outer grid is 3×4: spacers at (0,1), (1,0), (1,2) and (2,1) surround the card at (1,1),
    // with the drawer at (1,3). The spacers' sizes decide whether the content is centred or the
    // window shrinks around it.
    QGridLayout* gly_center;
    QSpacerItem* vspacer_top;
    QSpacerItem* hspacer_left;
    QFrame* frm_frameless;
    QGridLayout* gridLayout_2;
    QFrame* frm_nav;
    QHBoxLayout* horizontalLayout;
    QLabel* lbl_title;
    QFrame* frm_central;
    QGridLayout* gly_central;
    QSpacerItem* hspacer_right;
    QFrame* frm_right_drawer;
    QVBoxLayout* vly_right_drawer;
    QSpacerItem* vspacer_bottom;

    void setupUi(QWidget* form) {
        if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("FramelessWidget"));
        form->resize(479, 496);
        gly_center = new QGridLayout(form);
        gly_center->setObjectName(QStringLiteral("gly_center"));
        gly_center->setSpacing(0);
        gly_center->setContentsMargins(10, 10, 10, 10);
        vspacer_top = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        gly_center->addItem(vspacer_top, 0, 1);
        hspacer_left = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        gly_center->addItem(hspacer_left, 1, 0);

        // frm_frameless is the card: frm_nav, the title bar, sits in row 0 above frm_central in
        // row 1, and frm_central holds the embedded widget at its cell (0,0).
        frm_frameless = frame(form, "frm_frameless");
        gridLayout_2 = grid(frm_frameless, "gridLayout_2");
        frm_nav = frame(frm_frameless, "frm_nav");
        frm_nav->setMinimumHeight(40);
        frm_nav->setMaximumHeight(40);
        horizontalLayout = new QHBoxLayout(frm_nav);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(15, 5, 15, 5);
        lbl_title = new QLabel(frm_nav);
        lbl_title->setObjectName(QStringLiteral("lbl_title"));
        lbl_title->setAlignment(Qt::AlignCenter);
        horizontalLayout->addWidget(lbl_title);
        gridLayout_2->addWidget(frm_nav, 0, 0);
        frm_central = frame(frm_frameless, "frm_central");
        gly_central = grid(frm_central, "gly_central");
        gridLayout_2->addWidget(frm_central, 1, 0);
        gly_center->addWidget(frm_frameless, 1, 1);

        hspacer_right = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        gly_center->addItem(hspacer_right, 1, 2);
        frm_right_drawer = frame(form, "frm_right_drawer");
        frm_right_drawer->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        vly_right_drawer = new QVBoxLayout(frm_right_drawer);
        vly_right_drawer->setObjectName(QStringLiteral("vly_right_drawer"));
        vly_right_drawer->setSpacing(0);
        vly_right_drawer->setContentsMargins(0, 0, 0, 0);
        gly_center->addWidget(frm_right_drawer, 1, 3);
        vspacer_bottom = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        gly_center->addItem(vspacer_bottom, 2, 1);

        form->setWindowTitle(QApplication::translate("FramelessWidget", "Form"));
        lbl_title->setText(QApplication::translate("FramelessWidget", "title"));
    }

private:
    static QFrame* frame(QWidget* parent, const char* name) {
        auto* f = new QFrame(parent);
        f->setObjectName(QLatin1String(name));
        return f;
    }
    static QGridLayout* grid(QWidget* on, const char* name) {
        auto* g = new QGridLayout(on);
        g->setObjectName(QLatin1String(name));
        g->setSpacing(0);
        g->setContentsMargins(0, 0, 0, 0);
        return g;
    }
};

namespace {

// Sets the card's top corners: square when the title bar sits above the central frame, rounded
// when the central frame is the top of the card.
const QString kCentralWithTitle = QStringLiteral(
    "QFrame#frm_central{    border-top-left-radius: 0;    border-top-right-radius: 0;}");
const QString kCentralWithoutTitle = QStringLiteral(
    "QFrame#frm_central{    border-top-left-radius: 19px;    border-top-right-radius: 19px;}");

void resizeSpacers(std::initializer_list<QSpacerItem*> spacers, QSize size, QSizePolicy::Policy h,
                   QSizePolicy::Policy v) {
    for (QSpacerItem* s : spacers) s->changeSize(size.width(), size.height(), h, v);
}

}  // namespace

// ui is built before setupUi(), whose sheet and signal hookups act on the form's frames. The
// parent is watched so the container can follow its moves.
FramelessWidget::FramelessWidget(QWidget* parent) : QWidget(parent), ui(new Ui_FramelessWidget) {
    ui->setupUi(this);
    if (parent) parent->installEventFilter(this);
    setupUi();
}

// Stops watching the embedded widget and takes it out of whichever layout is_drawer_ names, the
// same choice embeddedWidget makes.
FramelessWidget::~FramelessWidget() {
    if (QWidget* wd = embeddedWidget()) {
        wd->removeEventFilter(this);
        (is_drawer_ ? static_cast<QLayout*>(ui->vly_right_drawer) : ui->gly_central)
            ->removeWidget(wd);
    }
    delete ui;
}

// Both flags start false without emitting, so the slots run only once a setter is called, which
// both embed functions do.
void FramelessWidget::setupUi() {
    has_title_bar_ = false;
    has_mask_layer_ = false;
    // WA_TranslucentBackground lets the rounded card, the shadow and the dim show what lies
    // beneath the window.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The container is a window of its own over the pendant's main window, which carries no sheet of
    // the plug-in, and the form inside styles only itself: the card's frames around the form get
    // their look from the sheet on the container.
    FuncGlobal::setStyleSheet(this, QStringLiteral(":/style.qss"));
    connect(this, &FramelessWidget::sig_has_title_bar_changed, this,
            &FramelessWidget::slotHasTitleBarChanged);
    connect(this, &FramelessWidget::sig_has_mask_layer_changed, this,
            &FramelessWidget::slotHasMaskLayerChanged);
}

// Drawer or untitled-card form. The mask flag is set before placing, so setRightDrawer's spacer
// changes come after the slot's and override them.
FramelessWidget* FramelessWidget::embed(QWidget* wd, bool has_mask_layer, bool is_drawer) {
    auto* container = new FramelessWidget(wd->parentWidget());
    container->set_has_title_bar(false);
    container->set_has_mask_layer(has_mask_layer);
    if (is_drawer)
        container->setRightDrawer(wd);
    else
        container->setCentralWidget(wd);
    container->setWindowTitle(QLatin1String(wd->metaObject()->className()));
    return container;
}

FramelessWidget* FramelessWidget::embed(QWidget* wd, const QString& title, bool has_mask_layer) {
    auto* container = new FramelessWidget(wd->parentWidget());
    container->setCentralWidget(wd);
    container->setTitle(title);
    container->set_has_title_bar(true);
    container->set_has_mask_layer(has_mask_layer);
    container->setWindowTitle(QLatin1String(wd->metaObject()->className()));
    return container;
}

void FramelessWidget::setTitle(const QString& title) { ui->lbl_title->setText(title); }

void FramelessWidget::setTitleAlignment(Qt::Alignment alignment) {
    ui->lbl_title->setAlignment(alignment);
}

void FramelessWidget::set_has_title_bar(bool value) {
    has_title_bar_ = value;
    update();
    emit sig_has_title_bar_changed(value);
}

void FramelessWidget::set_has_mask_layer(bool value) {
    has_mask_layer_ = value;
    update();
    emit sig_has_mask_layer_changed(value);
}

void FramelessWidget::slotHasTitleBarChanged() {
    ui->frm_nav->setVisible(has_title_bar_);
    ui->frm_central->setStyleSheet(has_title_bar_ ? kCentralWithTitle : kCentralWithoutTitle);
}

void FramelessWidget::slotHasMaskLayerChanged() {
    if (has_mask_layer_) {
        // Centred content in a container as large as the area it covers.
        resizeSpacers({ui->hspacer_left, ui->hspacer_right}, {40, 20}, QSizePolicy::Expanding,
                      QSizePolicy::Minimum);
        resizeSpacers({ui->vspacer_top, ui->vspacer_bottom}, {20, 40}, QSizePolicy::Minimum,
                      QSizePolicy::Expanding);
    } else {
        // The container shrinks around its content.
        resizeSpacers({ui->hspacer_left, ui->hspacer_right, ui->vspacer_top, ui->vspacer_bottom},
                      {0, 0}, QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    // invalidate makes the grid pick up the changed spacer hints on its next layout pass.
    ui->gly_center->invalidate();
}

// A drawer is the first item of the drawer's box, and a card is whatever sits at cell (0,0) of the
// central grid. The result is null when nothing has been placed.
QWidget* FramelessWidget::embeddedWidget() const {
    QLayoutItem* item =
        is_drawer_ ? ui->vly_right_drawer->itemAt(0) : ui->gly_central->itemAtPosition(0, 0);
    return item ? item->widget() : nullptr;
}

// If a different widget is already there, it is unhooked, hidden, scheduled for deletion and
// unparented at once, so it leaves the form immediately. Placing the same widget again only
// refreshes the object name and the filter.
void FramelessWidget::place(QWidget* wd, bool is_drawer) {
    is_drawer_ = is_drawer;
    QLayout* layout = is_drawer ? static_cast<QLayout*>(ui->vly_right_drawer) : ui->gly_central;
    QWidget* previous = embeddedWidget();
    if (previous && previous != wd) {
        previous->removeEventFilter(this);
        previous->hide();
        previous->deleteLater();
        layout->removeWidget(previous);
        previous->setParent(nullptr);
    }
    if (previous != wd) {
        if (is_drawer)
            ui->vly_right_drawer->addWidget(wd);
        else
            ui->gly_central->addWidget(wd, 0, 0);
    }
    setObjectName(QStringLiteral("frmless_") + wd->objectName());
    FuncGlobal::setPropertyPlus("", QString(), this, false);
    wd->installEventFilter(this);
}

void FramelessWidget::setCentralWidget(QWidget* wd) {
    if (!wd) return;
    ui->frm_right_drawer->hide();
    place(wd, false);
}

void FramelessWidget::setRightDrawer(QWidget* wd) {
    if (!wd) return;
    ui->frm_right_drawer->show();
    place(wd, true);
    // The drawer sits against the right edge of the container.
    ui->gly_center->setContentsMargins(0, 0, 0, 0);
    // Top, bottom and right spacers collapse to a fixed zero, while the left one keeps whatever
    // the mask-layer slot gave it. The now-empty card frame is hidden.
    resizeSpacers({ui->vspacer_top, ui->vspacer_bottom, ui->hspacer_right}, {0, 0},
                  QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui->gly_center->invalidate();
    ui->frm_frameless->hide();
}

// The container mirrors the embedded widget's visibility and schedules its own deletion when that
// widget is destroyed. Parent moves are replayed as the same offset: a parent moved from (100,100)
// to (130,90) moves the container by (30,-10). Every event is still passed on.
bool FramelessWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == embeddedWidget() && watched) {
        switch (event->type()) {
            case QEvent::ShowToParent:
                show();
                break;
            case QEvent::HideToParent:
                hide();
                break;
            case QEvent::Destroy:
                deleteLater();
                break;
            default:
                break;
        }
    } else if (watched == parent() && event->type() == QEvent::Move) {
        const auto* move_event = static_cast<QMoveEvent*>(event);
        move(pos() + move_event->pos() - move_event->oldPos());
    }
    return QWidget::eventFilter(watched, event);
}

// With a mask layer, the container is fixed to its parent's rectangle on screen, else to the
// available area of the screen under the cursor, else it goes full screen. Fixing the size keeps
// the layout from resizing the window away from the covered area.
void FramelessWidget::showEvent(QShowEvent* event) {
    if (has_mask_layer_) {
        if (QWidget* parent = parentWidget()) {
            // The parent's area on the screen (a child parent's geometry is not in screen terms).
            const QRect area(parent->mapToGlobal(QPoint(0, 0)), parent->size());
            setFixedSize(area.size());
            setGeometry(area);
        } else if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
            setFixedSize(screen->availableSize());
            setGeometry(screen->availableGeometry());
        } else {
            setWindowState(windowState() | Qt::WindowFullScreen);
        }
    }
    QWidget::showEvent(event);
}

void FramelessWidget::paintEvent(QPaintEvent* event) {
    if (qApp->styleSheet().isEmpty()) {
        qWarning() << kWeldingLog << "Style is empty!";
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (has_mask_layer_) {
        // Black at alpha 127 of 255, about half see-through, over the whole window.
        const QColor dim(0, 0, 0, 127);
        painter.setPen(dim);
        painter.setBrush(dim);
        painter.drawRect(rect());
    } else {
        drop_shadow::paint(painter, size());
    }
    painter.end();
    QWidget::paintEvent(event);
}

// A left press starts a drag and records the press point in widget coordinates; any release ends
// it.
void FramelessWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        press_ = true;
        pos_ = event->pos();
    }
    QWidget::mousePressEvent(event);
}

void FramelessWidget::mouseMoveEvent(QMouseEvent* event) {
    // The window moves by the pointer's distance from the press point: a press at (10,10) with the
    // pointer now at (25,12) moves it by (15,2). A dimming container covers a fixed area and is
    // never dragged.
    if (press_ && !has_mask_layer_) move(pos() + event->pos() - pos_);
    QWidget::mouseMoveEvent(event);
}

void FramelessWidget::mouseReleaseEvent(QMouseEvent* event) {
    press_ = false;
    QWidget::mouseReleaseEvent(event);
}
