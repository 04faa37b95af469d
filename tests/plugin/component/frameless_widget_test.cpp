/*
 * Checks FramelessWidget::embed, which wraps a form in a translucent, frameless dialog. The dialog
 * can have a title bar, a half-dark mask over the parent window, or a drawer at the right edge.
 * Each test shows a 600x400 window under a placeholder global style sheet, embeds a form in it,
 * and checks parenting, object names, window flags, painting through snapshots, dragging, and
 * visibility that follows the form. setCentralWidget swaps the form and deletes the old one by
 * deferred deletion. The sheet is cleared after every test, because one test needs it empty.
 */
#include "component/frameless_widget.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "widget_test_util.h"

namespace {

using widget_test::mouse;

// A form as the pages have them: a named widget with some content of its own.
QWidget* makeForm(QWidget* parent, const char* name = "SkillParamEditForm") {
    // The container's object name is built from this name ("frmless_" + name). The minimum size
    // gives the form a size before any layout runs.
    auto* form = new QWidget(parent);
    form->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Wire feed speed: 5.00 m/min"), form));
    form->setMinimumSize(240, 120);
    return form;
}

class FramelessTest : public ::testing::Test {
protected:
    // A non-empty global sheet is needed: without one the container logs a warning and draws no
    // shadow, as the empty-sheet test shows. Waiting for exposure makes geometry and mapToGlobal
    // real.
    void SetUp() override {
        qApp->setStyleSheet(QStringLiteral("/* the host's global sheet */"));
        window_ = std::make_unique<QWidget>();
        window_->setGeometry(100, 100, 600, 400);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    // Clears the sheet so it cannot carry over into the next test.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    template <typename T>
    T* part(FramelessWidget* c, const char* name) {
        return c->findChild<T*>(QLatin1String(name));
    }
    // Alpha of one pixel, used to measure the shadow and the mask.
    static int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

    std::unique_ptr<QWidget> window_;
};

// Without a mask, the container takes the form's parent and the form moves into frm_central. The
// container is a frameless dialog with a translucent background. With a title bar, the central
// frame's top corners have radius 0. The container stays hidden until the form is shown.
TEST_F(FramelessTest, TitleBarFormAndShadow) {
    QWidget* form = makeForm(window_.get());
    FramelessWidget* c = FramelessWidget::embed(form, QStringLiteral("Edit skill"), false);
    EXPECT_EQ(c->parentWidget(), window_.get());
    EXPECT_EQ(form->parentWidget(), part<QFrame>(c, "frm_central"));
    EXPECT_EQ(c->objectName(), "frmless_SkillParamEditForm");
    EXPECT_EQ(c->windowTitle(), "QWidget");
    EXPECT_TRUE(c->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(c->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(c->windowType(), Qt::Dialog);
    EXPECT_TRUE(c->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(c->get_has_title_bar());
    EXPECT_FALSE(c->get_has_mask_layer());
    EXPECT_EQ(part<QLabel>(c, "lbl_title")->text(), "Edit skill");
    EXPECT_EQ(part<QFrame>(c, "frm_central")->styleSheet(),
              "QFrame#frm_central{    border-top-left-radius: 0;    border-top-right-radius: 0;}");
    EXPECT_FALSE(c->isVisible());

    form->show();
    ASSERT_TRUE(c->isVisible()) << "the container follows the form";
    EXPECT_TRUE(part<QFrame>(c, "frm_nav")->isVisible());
    EXPECT_EQ(part<QFrame>(c, "frm_nav")->height(), 40);
    EXPECT_FALSE(part<QFrame>(c, "frm_right_drawer")->isVisible());

    // Ten outlines in the margin of 10: darkest ten pixels in, faintest at the edge.
    const QImage image = widget_test::snapshot(c, "frameless_title");
    // Taken at the vertical middle: alpha rises from the outer edge inward to x = 9. It stays at
    // or below 15% of 255 across the 10-pixel margin and is fully opaque at x = 10, where the form
    // begins.
    const int y = image.height() / 2;
    EXPECT_GT(alphaAt(image, 9, y), alphaAt(image, 5, y));
    EXPECT_GT(alphaAt(image, 5, y), alphaAt(image, 1, y));
    EXPECT_LT(alphaAt(image, 0, y), 8);
    for (int x = 0; x < 10; ++x)
        EXPECT_LE(alphaAt(image, x, y), 0.15 * 255 + 1) << x;  // outlines only, no fill
    EXPECT_EQ(alphaAt(image, 10, y), 255) << "the form begins after the margin";
    EXPECT_TRUE(widget_test::hasSeveralColours(image));

    // Dragging the title bar moves the window.
    const QPoint start = c->pos();
    QLabel* title = part<QLabel>(c, "lbl_title");
    mouse(title, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    mouse(title, QEvent::MouseMove, {35, 25}, Qt::NoButton, Qt::LeftButton);
    mouse(title, QEvent::MouseButtonRelease, {35, 25}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(c->pos(), start + QPoint(30, 20));

    form->hide();
    EXPECT_FALSE(c->isVisible());
}

// With no title bar and no mask, the top corners get a 19px radius and the nav frame stays hidden.
TEST_F(FramelessTest, WithoutTitleTheTopCornersAreRound) {
    QWidget* form = makeForm(window_.get());
    FramelessWidget* c = FramelessWidget::embed(form, false, false);
    EXPECT_FALSE(c->get_has_title_bar());
    EXPECT_EQ(
        part<QFrame>(c, "frm_central")->styleSheet(),
        "QFrame#frm_central{    border-top-left-radius: 19px;    border-top-right-radius: 19px;}");
    form->show();
    EXPECT_FALSE(part<QFrame>(c, "frm_nav")->isVisible());
}

// With a mask, the container covers the parent's global rectangle. Its corners are black at alpha
// 127, the card is centred within 2 px, and dragging the mask leaves the container in place.
TEST_F(FramelessTest, MaskCoversTheParentAndCannotBeDragged) {
    QWidget* form = makeForm(window_.get());
    FramelessWidget* c = FramelessWidget::embed(form, QStringLiteral("Pass"), true);
    form->show();
    ASSERT_TRUE(c->isVisible());
    EXPECT_EQ(c->geometry(), QRect(window_->mapToGlobal(QPoint(0, 0)), window_->size()));

    const QImage image = widget_test::snapshot(c, "frameless_mask");
    EXPECT_EQ(image.pixel(3, 3), qRgba(0, 0, 0, 127));
    EXPECT_EQ(image.pixel(image.width() - 4, image.height() - 4), qRgba(0, 0, 0, 127));
    // The form stays centred.
    const QRect frame = part<QFrame>(c, "frm_frameless")->geometry();
    EXPECT_NEAR(frame.center().x(), c->width() / 2, 2);
    EXPECT_NEAR(frame.center().y(), c->height() / 2, 2);

    const QPoint start = c->pos();
    mouse(c, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    mouse(c, QEvent::MouseMove, {55, 45}, Qt::NoButton, Qt::LeftButton);
    mouse(c, QEvent::MouseButtonRelease, {55, 45}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(c->pos(), start);
}

// Inside the card, less 19 px on each side for the rounded corners, every pixel must be fully
// opaque, even though the form paints no background.
TEST_F(FramelessTest, TheCardIsOpaqueUnderAWindowWithoutThePlugInsSheet) {
    // As on the pendant: the window under the dialog carries no sheet of the plug-in, and the form
    // itself paints no background; the card behind it must still hide what lies under the mask.
    QWidget* form = makeForm(window_.get());
    FramelessWidget* c = FramelessWidget::embed(form, QStringLiteral("Pass"), true);
    form->show();
    const QImage image = widget_test::snapshot(c, "frameless_card");
    const QRect card = part<QFrame>(c, "frm_frameless")->geometry().adjusted(19, 19, -19, -19);  // less the corners
    int see_through = 0;
    for (int y = card.top(); y <= card.bottom(); ++y)
        for (int x = card.left(); x <= card.right(); ++x) see_through += alphaAt(image, x, y) < 255;
    EXPECT_EQ(see_through, 0) << "of " << card.width() * card.height() << " pixels of the card";
}

// With a drawer and a mask, the container is the window's size and holds the form in
// frm_right_drawer, while frm_frameless stays hidden. After the layout is activated, the form's
// right edge lies at the container's width.
TEST_F(FramelessTest, DrawerWithMaskSitsAtTheRightEdge) {
    QWidget* form = makeForm(window_.get(), "AttributePanel");
    FramelessWidget* c = FramelessWidget::embed(form, true, true);
    form->show();
    ASSERT_TRUE(c->isVisible());
    EXPECT_EQ(c->size(), window_->size());
    EXPECT_EQ(form->parentWidget(), part<QFrame>(c, "frm_right_drawer"));
    EXPECT_FALSE(part<QFrame>(c, "frm_frameless")->isVisible());
    c->layout()->activate();
    EXPECT_EQ(form->mapTo(c, QPoint(form->width(), 0)).x(), c->width());
    form->hide();
    EXPECT_FALSE(c->isVisible());
}

// A move of the parent window by (30, -10) arrives as an event, so the test waits up to 2 s for
// the container to move by the same amount.
TEST_F(FramelessTest, FollowsTheParentWindowsMoves) {
    QWidget* form = makeForm(window_.get());
    FramelessWidget* c = FramelessWidget::embed(form, QStringLiteral("T"), false);
    form->show();
    c->move(200, 200);
    const QPoint before = c->pos();
    window_->move(window_->pos() + QPoint(30, -10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c->pos() == before + QPoint(30, -10); }, 2000));
    EXPECT_EQ(c->pos(), before + QPoint(30, -10));
}

// Setting the same widget keeps it, and nullptr leaves the current form in place even after
// deferred deletions run. A new form renames the container and takes frm_central, the old form is
// deleted on the next deferred-deletion pass, and showing the new form shows the container.
TEST_F(FramelessTest, ReplacingTheCentralWidgetReleasesTheOldOne) {
    QWidget* form = makeForm(window_.get());
    FramelessWidget* c = FramelessWidget::embed(form, QStringLiteral("T"), false);
    QPointer<QWidget> first = form;
    c->setCentralWidget(form);  // the same widget: kept
    c->setCentralWidget(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(form->parentWidget(), part<QFrame>(c, "frm_central"));

    QWidget* second = makeForm(nullptr, "PassEditForm");
    c->setCentralWidget(second);
    EXPECT_EQ(c->objectName(), "frmless_PassEditForm");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the previous widget is deleted later";
    EXPECT_EQ(second->parentWidget(), part<QFrame>(c, "frm_central"));
    second->show();
    EXPECT_TRUE(c->isVisible()) << "the new widget is followed";
}

// With an empty sheet, each grab repaints and logs "Style is empty!" once, so two grabs give two
// warnings. The corner pixel is fully transparent because no mask is drawn.
TEST_F(FramelessTest, EmptyApplicationSheetWarnsAndDrawsNoShadow) {
    qApp->setStyleSheet(QString());
    QWidget* form = makeForm(window_.get());
    FramelessWidget* c = FramelessWidget::embed(form, QStringLiteral("T"), true);
    widget_test::LogCapture log;
    const QImage first = c->grab().toImage();
    const QImage second = c->grab().toImage();
    EXPECT_EQ(log.count("Style is empty!"), 2) << "once per repaint";
    EXPECT_EQ(qAlpha(first.pixel(3, 3)), 0) << "no mask drawn";
}

// The container and the form are both children of the parent, so deleting the parent deletes both.
TEST_F(FramelessTest, DestroyedWithItsParent) {
    auto* parent = new QWidget;
    QPointer<QWidget> form = makeForm(parent);
    QPointer<FramelessWidget> c = FramelessWidget::embed(form, QStringLiteral("T"), false);
    delete parent;
    EXPECT_TRUE(c.isNull());
    EXPECT_TRUE(form.isNull());
}

}  // namespace
