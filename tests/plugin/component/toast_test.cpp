// Toasts: construction, kinds, stacking and unstacking, centring, manual toasts, self-closing tips,
// a page deleted under its toast, tips that go with the page that raised them, and long texts
// wrapped within the page.
#include "component/toast_form.h"
#include "component/toast_manage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "host_icons.h"
#include "message_capture.h"

namespace {

ToastManage& stack() { return *telm::pendio::Singleton<ToastManage>::instance(); }

bool waitFor(const std::function<bool()>& done, int timeout_ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeout_ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

QLabel* iconLabel(ToastForm& toast) { return toast.findChild<QLabel*>("lbl_icon"); }

class Toasts : public ::testing::Test {
 protected:
  void SetUp() override {
    registerHostIcons();
    ASSERT_EQ(stack().count(), 0) << "a toast of an earlier test is still listed";
    page_.resize(800, 600);
    page_.show();
  }
  // Toasts of a known size (the label's text would size them to their contents).
  ToastForm* toast(int height = 40) {
    auto* t = new ToastForm(&page_);
    t->resize(300, height);
    t->setTimeout(0);
    return t;
  }

  QWidget page_;
};

TEST_F(Toasts, Construction) {
  ToastForm t;
  EXPECT_EQ(t.objectName(), "ToastForm");
  EXPECT_EQ(t.size(), QSize(300, 40));
  EXPECT_EQ(t.minimumSize(), QSize(120, 40));
  EXPECT_EQ(t.maximumSize(), QSize(16777215, 70));
  EXPECT_EQ(t.getType(), ToastForm::Information);
  EXPECT_EQ(t.property("type").toInt(), 1);
  EXPECT_EQ(t.property("type_").value<ToastForm::Type>(), ToastForm::Information);
  EXPECT_TRUE(t.isHidden());
  EXPECT_TRUE(t.testAttribute(Qt::WA_StyledBackground));
  EXPECT_TRUE(t.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(t.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(t.styleSheet().contains("ToastForm"));
  EXPECT_EQ(iconLabel(t)->size(), QSize(20, 20));
  EXPECT_EQ(t.windowTitle(), "Form");
}

TEST_F(Toasts, KindsShowOrHideTheIcon) {
  ToastForm* t = toast();
  t->setType(ToastForm::NoIcon);
  t->show();
  EXPECT_FALSE(iconLabel(*t)->isVisible());
  EXPECT_EQ(t->property("type").toInt(), 0);
  t->setType(ToastForm::Information);
  const QImage information = iconLabel(*t)->grab().toImage();
  t->setType(ToastForm::Warning);
  EXPECT_TRUE(iconLabel(*t)->isVisible());
  EXPECT_EQ(t->property("type").toInt(), 2);
  EXPECT_NE(iconLabel(*t)->grab().toImage(), information) << "the warning picture applies at once";
  EXPECT_EQ(t->property("type").toString(), "2");  // what the sheet's selector compares
  delete t;
}

TEST_F(Toasts, StackAndCloseTheGap) {
  ToastForm* a = toast();
  ToastForm* b = toast();
  ToastForm* c = toast();
  MessageCapture capture;
  MessageCapture::clear();
  a->setText("first");
  a->resize(300, 40);
  for (ToastForm* t : {a, b, c}) t->show();
  EXPECT_EQ(a->y(), 30);
  EXPECT_EQ(b->y(), 80);
  EXPECT_EQ(c->y(), 130);
  EXPECT_EQ(stack().count(), 3);
  EXPECT_EQ(MessageCapture::count(QtInfoMsg, "Toast Information: "), 3);
  EXPECT_EQ(MessageCapture::count(QtInfoMsg, "first"), 1);

  a->close();
  EXPECT_EQ(b->y(), 30);
  EXPECT_EQ(c->y(), 80);
  EXPECT_EQ(b->x(), 250);
  EXPECT_EQ(stack().count(), 2);
  stack().remove(nullptr);
  stack().remove(a);  // no longer listed: nothing moves
  EXPECT_EQ(c->y(), 80);
  for (ToastForm* t : {a, b, c}) delete t;
  EXPECT_EQ(stack().count(), 0);
}

TEST_F(Toasts, TallerToastsPushFurther) {
  ToastForm* a = toast(60);
  ToastForm* b = toast();
  a->show();
  b->show();
  EXPECT_EQ(b->y(), 30 + 60 + 10);
  delete a;
  EXPECT_EQ(b->y(), 30);
  delete b;
}

TEST_F(Toasts, CentredOverTheParent) {
  ToastForm* t = toast();
  t->show();
  EXPECT_EQ(t->x(), 250);
  t->resize(301, 40);
  EXPECT_EQ(t->x(), 249);  // (800 - 301) / 2 truncates
  delete t;
}

TEST_F(Toasts, ManualToastsAreNeitherStackedNorMoved) {
  ToastForm* manual = toast();
  manual->setManualManage(true);
  manual->move(manual->x(), 500);
  ToastForm* managed = toast();
  managed->show();
  manual->show();
  EXPECT_EQ(manual->y(), 500);
  EXPECT_EQ(stack().count(), 1);
  managed->close();
  EXPECT_EQ(manual->y(), 500);
  EXPECT_EQ(stack().count(), 0);
  delete manual;
  delete managed;
}

TEST_F(Toasts, ShowAnimationRestartsTheCountdownInPlace) {
  ToastForm* t = toast();
  t->showAnimation(10000);
  ASSERT_TRUE(t->isVisible());
  auto* timer = t->findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  const QPoint where = t->pos();
  timer->stop();
  t->showAnimation(20000);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 20000);
  EXPECT_EQ(t->pos(), where);
  EXPECT_EQ(stack().count(), 1);
  delete t;
}

TEST_F(Toasts, TipClosesAndDeletesItself) {
  ToastForm::showTip(ToastForm::Successed, "Saved", 50, &page_);
  QPointer<ToastForm> tip = page_.findChild<ToastForm*>();
  ASSERT_FALSE(tip.isNull());
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->getType(), ToastForm::Successed);
  EXPECT_EQ(tip->y(), 30);
  EXPECT_TRUE(waitFor([&] { return tip.isNull(); }));
  EXPECT_EQ(stack().count(), 0);
}

TEST_F(Toasts, NextToastAfterAPageWentWithItsToast) {
  auto* doomed = new QWidget;
  doomed->resize(800, 600);
  doomed->show();
  ToastForm::showTip(ToastForm::Warning, "page closing", 10000, doomed);
  EXPECT_EQ(stack().count(), 1);
  delete doomed;
  EXPECT_EQ(stack().count(), 0);
  ToastForm* next = toast();
  next->show();
  EXPECT_EQ(next->y(), 30);
  delete next;
}

TEST_F(Toasts, PageDeletedUnderItsToast) {
  auto* doomed = new QWidget;
  doomed->resize(800, 600);
  doomed->show();
  ToastForm::showTip(ToastForm::Error, "gone with its page", 10000, doomed);
  ToastForm* survivor = toast();
  survivor->show();
  EXPECT_EQ(survivor->y(), 80);
  delete doomed;  // the toast goes while shown
  EXPECT_EQ(stack().count(), 1);
  EXPECT_EQ(survivor->y(), 30);

  ToastForm* next = toast();
  next->show();  // reads only live toasts
  EXPECT_EQ(next->y(), 80);
  delete survivor;
  delete next;
  EXPECT_EQ(stack().count(), 0);
}


// A tip raised by a page goes as soon as the page is left (another page of its stack shown, a
// widget holding it hidden) or deleted; a tip of the window itself stays.
TEST_F(Toasts, TipsGoWithThePageThatRaisedThem) {
  const struct {
    const char* name;
    std::function<void(QStackedWidget& pages, QWidget& holder)> leave;
  } rows[] = {
      {"another page shown", [](QStackedWidget& pages, QWidget&) { pages.setCurrentIndex(1); }},
      {"the page's holder hidden", [](QStackedWidget&, QWidget& holder) { holder.hide(); }},
      {"the page deleted", [](QStackedWidget& pages, QWidget&) { delete pages.widget(0); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto* holder = new QWidget(&page_);
    holder->setGeometry(0, 0, 800, 600);
    auto* pages = new QStackedWidget(holder);
    auto* raiser = new QWidget;
    pages->addWidget(raiser);
    pages->addWidget(new QWidget);
    holder->show();
    ToastForm::showTip(ToastForm::Error, "Reference point 1 not selected", 10000, &page_, raiser);
    ToastForm::showTip(ToastForm::Information, "Window notice", 10000, &page_);
    QPointer<ToastForm> owned = stack().find(&page_, "Reference point 1 not selected");
    QPointer<ToastForm> window_tip = stack().find(&page_, "Window notice");
    ASSERT_TRUE(owned && window_tip);

    row.leave(*pages, *holder);
    EXPECT_EQ(stack().find(&page_, "Reference point 1 not selected"), nullptr);
    EXPECT_TRUE(owned.isNull() || owned->isHidden());
    EXPECT_TRUE(window_tip->isVisible());
    EXPECT_EQ(stack().count(), 1);  // the owned tip is unlisted
    delete window_tip;
    delete holder;
  }

  // The same tip raised again by another page is that page's.
  QWidget first(&page_);
  QWidget second(&page_);
  first.show();
  second.show();
  ToastForm::showTip(ToastForm::Warning, "Check the seam", 10000, &page_, &first);
  ToastForm::showTip(ToastForm::Warning, "Check the seam", 10000, &page_, &second);
  EXPECT_EQ(stack().count(), 1);
  first.hide();
  EXPECT_NE(stack().find(&page_, "Check the seam"), nullptr);
  second.hide();
  EXPECT_EQ(stack().find(&page_, "Check the seam"), nullptr);
  EXPECT_TRUE(waitFor([] { return stack().count() == 0; }));
}

// A tip repeated while it is still shown restarts that toast, in the kind it is repeated with; only
// another text or parent makes a second toast.
TEST_F(Toasts, OneToastPerMessage) {
  QWidget other;
  other.resize(800, 600);
  other.show();
  ToastForm::showTip(ToastForm::Warning, "Check the seam", 10000, &page_);
  ToastForm* first = page_.findChild<ToastForm*>();
  ASSERT_NE(first, nullptr);
  auto* timer = first->findChild<QTimer*>();
  const struct {
    ToastForm::Type type;
    const char* text;
    QWidget* parent;
    int listed;
  } rows[] = {{ToastForm::Warning, "Check the seam", &page_, 1},
              {ToastForm::Warning, "Check the seam", &page_, 1},
              {ToastForm::Error, "Check the seam", &page_, 1},
              {ToastForm::Warning, "Check the node", &page_, 2},
              {ToastForm::Warning, "Check the seam", &other, 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    timer->stop();
    ToastForm::showTip(row.type, row.text, 20000, row.parent);
    EXPECT_EQ(stack().count(), row.listed);
    EXPECT_EQ(timer->isActive(), row.listed == 1) << "the repeated tip restarts the shown toast";
  }
  EXPECT_EQ(timer->interval(), 20000);
  EXPECT_EQ(first->getType(), ToastForm::Error);
  EXPECT_EQ(page_.findChildren<ToastForm*>().size(), 2);
  for (ToastForm* t : page_.findChildren<ToastForm*>() + other.findChildren<ToastForm*>()) delete t;
  EXPECT_EQ(stack().count(), 0);
}

// Toasts stack below the page's top row of buttons and fields instead of covering them, and move
// on below any control further down; closing one closes the gap as far as the controls allow.
TEST_F(Toasts, ToastsStayClearOfThePageControls) {
  auto* confirm = new QPushButton("Confirm", &page_);
  confirm->setGeometry(240, 10, 120, 40);
  auto* name = new QLineEdit(&page_);
  name->setGeometry(420, 12, 150, 36);
  auto* lower = new QPushButton("New Seam", &page_);
  lower->setGeometry(300, 100, 120, 40);
  auto* hidden = new QPushButton("hidden", &page_);
  hidden->setGeometry(250, 60, 300, 200);
  hidden->hide();
  for (QWidget* w : {static_cast<QWidget*>(confirm), static_cast<QWidget*>(name), static_cast<QWidget*>(lower)})
    w->show();
  ToastForm* a = toast();
  ToastForm* b = toast();
  a->show();
  b->show();
  EXPECT_EQ(a->y(), 60);
  EXPECT_EQ(b->y(), 150);  // below the second button, not over it at 110
  for (ToastForm* t : {a, b})
    for (QWidget* control : {static_cast<QWidget*>(confirm), static_cast<QWidget*>(name), static_cast<QWidget*>(lower)})
      EXPECT_FALSE(t->geometry().intersects(control->geometry())) << control->objectName().toStdString();
  delete a;
  EXPECT_EQ(b->y(), 60);
  delete b;
}

// The page under a shown toast changes (another view opens with its buttons where the toast is):
// the tip repeated moves the toast clear of them.
TEST_F(Toasts, ARepeatedTipMovesClearOfTheControlsShownSince) {
  ToastForm::showTip(ToastForm::Error, "Reference point 1 not selected", 10000, &page_);
  ToastForm* shown = page_.findChild<ToastForm*>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->y(), 30);
  auto* confirm = new QPushButton("Confirm", &page_);
  confirm->setGeometry(shown->x(), 20, 120, 40);
  confirm->show();
  ToastForm::showTip(ToastForm::Warning, "Reference point 1 not selected", 10000, &page_);
  EXPECT_EQ(page_.findChildren<ToastForm*>().size(), 1);
  EXPECT_FALSE(shown->geometry().intersects(confirm->geometry()));
  EXPECT_EQ(shown->y(), 70);
  delete shown;
}

// A check gives its tip and then opens another view, in one handler: once the handler is done, the
// toast stands clear of the view's buttons.
TEST_F(Toasts, ATipGivenJustBeforeThePageChangesFindsItsPlaceAfterIt) {
  ToastForm::showTip(ToastForm::Warning, "Check the seam", 10000, &page_);
  ToastForm* shown = page_.findChild<ToastForm*>();
  ASSERT_NE(shown, nullptr);
  auto* cancel = new QPushButton("Cancel", &page_);
  cancel->setGeometry(shown->x(), shown->y(), 120, 40);
  cancel->show();
  QApplication::processEvents();
  EXPECT_FALSE(shown->geometry().intersects(cancel->geometry()));
  delete shown;
}

// The pendant's window: a page list 200 wide beside the 1080 x 800 page area. A notice too long for
// the page wraps onto lines of the widest toast that, centred over the window, stays within the
// page; it shows whole, and goes with its page.
TEST_F(Toasts, LongTextsWrapWithinThePage) {
  QWidget window;
  window.resize(1280, 800);
  auto* list = new QWidget(&window);
  list->setGeometry(0, 0, 200, 800);
  auto* area = new QStackedWidget(&window);
  area->setGeometry(200, 0, 1080, 800);
  auto* page = new QWidget;
  area->addWidget(page);
  area->addWidget(new QWidget);
  window.show();
  const char* texts[] = {
      "The stored seams could not be read as a whole. Their text is kept unchanged beside the program; seams that "
      "could not be read are marked and cannot run.",
      "Stored seams that could not be read are kept unchanged and marked; they cannot run.",
      "The stored reference points could not be read. Their text is kept unchanged beside the installation.",
      "Check the seam",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    area->setCurrentIndex(0);
    ToastForm::showTip(ToastForm::Warning, text, 8000, &window, page);
    QPointer<ToastForm> toast = stack().find(&window, text);
    ASSERT_TRUE(toast);
    QApplication::processEvents();
    EXPECT_TRUE(area->geometry().contains(toast->geometry())) << toast->geometry().x() << " " << toast->width();
    EXPECT_LE(toast->height(), toast->maximumHeight());
    const QLabel* label = toast->findChild<QLabel*>("lbl_text");
    const QRect needed = label->fontMetrics().boundingRect(label->contentsRect(), Qt::TextWordWrap, text);
    EXPECT_LE(needed.width(), label->contentsRect().width());
    EXPECT_LE(needed.height(), label->contentsRect().height()) << "the text shows whole";
    area->setCurrentIndex(1);
    EXPECT_TRUE(toast.isNull() || toast->isHidden()) << "it goes with its page";
    EXPECT_TRUE(waitFor([] { return stack().count() == 0; }));
  }
}

}  // namespace
