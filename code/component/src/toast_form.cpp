/*
 * Builds a small frameless, always-on-top notice widget with an icon and a line of text, and
 * stacks the shown ones through the shared ToastManage list. showTip either reuses a toast already
 * showing the same text on the same parent or creates one that deletes itself on close. Showing a
 * toast appends it to the stack and starts its close timer; hiding removes it. A toast may be tied
 * to a page: its width is kept inside the part of that page under the parent's centre, and the
 * page's hiding or destruction closes it.
 */
#include "component/toast_form.h"

#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "component/toast_manage.h"
#include "global/func_global.h"
#include "global/welding_log.h"

namespace {
// Interval of the close timer until setTimeout or showAnimation sets another.
constexpr int kDefaultTimeoutMs = 2500;

ToastManage* toastStack() { return telm::pendio::Singleton<ToastManage>::instance(); }

// The available width of the screen under the mouse cursor; none without one.
int cursorScreenWidth() {
  const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  return screen ? screen->availableSize().width() : QWIDGETSIZE_MAX;
}
}  // namespace

// The side margins are 20 pixels, the icon is 20 by 20, and the height is capped at 70 so that
// wrapped text stays within a short band.
ToastForm::ToastForm(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui>()) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("ToastForm"));
  resize(300, 40);
  setMinimumSize(120, 40);
  setMaximumSize(16777215, 70);
  ui->horizontalLayout = new QHBoxLayout(this);
  ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  ui->horizontalLayout->setContentsMargins(20, 0, 20, 0);
  ui->lbl_icon = new QLabel(this);
  ui->lbl_icon->setObjectName(QStringLiteral("lbl_icon"));
  ui->lbl_icon->setFixedSize(20, 20);
  ui->horizontalLayout->addWidget(ui->lbl_icon);
  ui->lbl_text = new QLabel(this);
  ui->lbl_text->setObjectName(QStringLiteral("lbl_text"));
  ui->horizontalLayout->addWidget(ui->lbl_text);
  setWindowTitle(QCoreApplication::translate("ToastForm", "Form"));
  setupUi();
}

// Removes the toast from the shared list even when it is deleted without a hide event; remove does
// nothing for a toast not listed.
ToastForm::~ToastForm() { toastStack()->remove(this); }

void ToastForm::setupUi() {
  setAttribute(Qt::WA_StyledBackground);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint);
  timer_delete_ = new QTimer(this);
  timer_delete_->setInterval(kDefaultTimeoutMs);
  // Because showTip sets WA_DeleteOnClose, the timeout deletes a toast made there.
  connect(timer_delete_, &QTimer::timeout, this, &QWidget::close);
  setProperty("type", static_cast<int>(Information));
  FuncGlobal::setStyleSheet(this, QStringLiteral(":/style.qss"));
  // The toast stays hidden until shown, so it enters the stack only through showEvent.
  hide();
}

void ToastForm::setType(Type type) {
  type_ = type;
  // The sheet picks the picture with a descendant rule (ToastForm[type] #lbl_icon), so the two
  // labels are re-polished too.
  FuncGlobal::setPropertyPlus("type", static_cast<int>(type), this, true);
  ui->lbl_icon->setVisible(type != NoIcon);
}

void ToastForm::setText(const QString& text) {
  ui->lbl_text->setText(text);
  fitText();
}

// Measures the text unwrapped first; only when that is wider than the allowed width is wrapping
// turned on and the height taken from the layout. Example: text needing 900 pixels with 600
// allowed gives width 600 and the layout's height for 600, clamped to 40..70.
void ToastForm::fitText() {
  ui->lbl_text->setWordWrap(false);
  adjustSize();
  const int widest = std::max(minimumWidth(), this->widest());
  if (width() <= widest) return;
  ui->lbl_text->setWordWrap(true);
  const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(widest) : this->height();
  resize(widest, std::clamp(height, minimumHeight(), maximumHeight()));
}

// The toast is centred on its parent, so it may be twice as wide as the distance from that centre
// to the nearer edge of the visible page. Example: parent 1000 wide, page at x 100..699 gives
// centre 500 and min(400, 200), so 400.
int ToastForm::widest() const {
  const QWidget* parent = parentWidget();
  if (parent == nullptr) return cursorScreenWidth();
  QRect area = parent->rect();
  if (page_ && page_->isVisible())
    area &= QRect(parent->mapFromGlobal(page_->mapToGlobal(QPoint(0, 0))), page_->size());
  const int centre = parent->width() / 2;
  if (area.isEmpty()) return parent->width();
  if (centre < area.left() || centre > area.right()) return area.width();
  return 2 * std::min(centre - area.left(), area.right() + 1 - centre);
}

void ToastForm::placeAgainLater() {
  // A tip is often given just before its page changes (a check, then the editor opens): once that
  // is done, the toast finds its place again among the controls then shown.
  QTimer::singleShot(0, this, [this] {
    // Runs after the event loop turns, when the page may have changed and widest() with it.
    if (ui->lbl_text->wordWrap() || width() > widest()) fitText();
    toastStack()->replace(this);
  });
}

QString ToastForm::text() const { return ui->lbl_text->text(); }

void ToastForm::setTimeout(int msec) { timer_delete_->setInterval(msec); }

// A hidden toast starts its timer in showEvent; a shown one restarts it, or stops it when msec is
// 0 or less, so such a toast stays until closed.
void ToastForm::showAnimation(int msec) {
  setTimeout(msec);
  if (isHidden()) {
    show();
  } else if (msec > 0) {
    timer_delete_->start();
  } else {
    timer_delete_->stop();
  }
}

void ToastForm::belongTo(QWidget* page) {
  if (page_ == page) return;
  if (page_) {
    page_->removeEventFilter(this);
    disconnect(page_, nullptr, this, nullptr);
  }
  page_ = page;
  // The allowed width depends on the page, so existing text is fitted again.
  if (!text().isEmpty()) fitText();
  if (!page) return;
  page->installEventFilter(this);
  connect(page, &QObject::destroyed, this, &QWidget::close);
}

bool ToastForm::eventFilter(QObject* watched, QEvent* event) {
  // A page is hidden when it is left, and also when a page holding it is.
  if (watched == page_ && event->type() == QEvent::Hide) close();
  return QWidget::eventFilter(watched, event);
}

void ToastForm::showTip(Type type, const QString& text, int timeout, QWidget* parent, QWidget* page) {
  if (ToastForm* shown = toastStack()->find(parent, text)) {
    // The newer kind wins, and the toast finds a free place again: the page under it may have changed.
    shown->belongTo(page);
    shown->setType(type);
    shown->showAnimation(timeout);
    // Restacked at once, and again once the current changes have run.
    toastStack()->replace(shown);
    shown->placeAgainLater();
    return;
  }
  auto* toast = new ToastForm(parent);
  toast->setAttribute(Qt::WA_DeleteOnClose);
  toast->setType(type);
  toast->setText(text);
  toast->setTimeout(timeout);
  toast->belongTo(page);
  toast->show();
}

// Keeps the toast centred horizontally on its parent, or on the screen under the cursor; the stack
// sets y.
void ToastForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  int x = 0;
  if (QWidget* parent = parentWidget()) {
    x = (parent->width() - width()) / 2;
  } else {
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) return;
    x = (screen->availableSize().width() - width()) / 2;
  }
  move(x, y());
}

void ToastForm::showEvent(QShowEvent* event) {
  qInfo() << kWeldingLog << "Toast Information: " << ui->lbl_text->text();
  // Manually managed toasts never enter or leave the shared list.
  if (!manual_managed_) {
    toastStack()->append(this);
    placeAgainLater();
  }
  if (timer_delete_->interval() > 0) timer_delete_->start();
  QWidget::showEvent(event);
}

void ToastForm::hideEvent(QHideEvent* event) {
  if (!manual_managed_) toastStack()->remove(this);
  timer_delete_->stop();
  QWidget::hideEvent(event);
}
