/*
 * Checks PointSetPanel's fixed form, which of its four buttons each Actions set shows, and the
 * single Action value each button emits through sigAction. kButtons, the expected texts and the
 * values 1, 2, 4 and 8 all follow one order: update, joint move, line move, restore pose. shown
 * turns the visibility of the four buttons into a string such as x--x, with x for shown and - for
 * hidden, so each table row reads as one short mask.
 */
#include "component/point_set_panel.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "widget_test_util.h"

namespace {

const char* const kButtons[] = {"pbn_update", "pbn_moveJ", "pbn_moveL", "pbn_restore_pose"};

QPushButton* button(PointSetPanel& panel, int i) {
    return panel.findChild<QPushButton*>(kButtons[i]);
}

QString shown(PointSetPanel& panel) {
    QString mask;
    // isHidden is used because the panel is not shown here, and isVisible would then be false for
    // every button.
    for (int i = 0; i < 4; ++i) mask += button(panel, i)->isHidden() ? '-' : 'x';
    return mask;
}

TEST(PointSetPanel, FormAndTexts) {
    PointSetPanel panel;
    EXPECT_EQ(panel.objectName(), "PointSetPanel");
    EXPECT_EQ(panel.size(), QSize(244, 299));
    EXPECT_TRUE(panel.windowFlags() & Qt::FramelessWindowHint);
    const QStringList texts{"Update Postion", "Move Joint Here", "Move Line Here",
                            "Restore previous pose"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(button(panel, i), nullptr) << kButtons[i];
        EXPECT_EQ(button(panel, i)->text(), texts[i]);
    }
}

TEST(PointSetPanel, OptionSetsShowTheirButtons) {
    PointSetPanel panel;
    const struct {
        PointSetPanel::Actions actions;
        const char* shown;
    } cases[] = {
        {PointSetPanel::ShowAll, "xxxx"},
        {PointSetPanel::Update | PointSetPanel::RestorePrePose, "x--x"},
        {PointSetPanel::ShowAll, "xxxx"},
        {{}, "----"},
        {PointSetPanel::MoveJHere | PointSetPanel::MoveLHere, "-xx-"},
    };
    // The rows run in order on one panel, so setOption must also hide buttons an earlier call
    // showed, as ShowAll followed by an empty set proves.
    EXPECT_EQ(shown(panel), "xxxx") << "all four after construction";
    for (const auto& c : cases) {
        panel.setOption(c.actions);
        EXPECT_EQ(shown(panel), c.shown) << int(c.actions);
    }
}

TEST(PointSetPanel, EachButtonEmitsItsValueOnly) {
    PointSetPanel panel;
    // The panel is shown so that mouse clicks reach its buttons.
    panel.show();
    QSignalSpy spy(&panel, &PointSetPanel::sigAction);
    const int values[] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i) {
        spy.clear();
        QTest::mouseClick(button(panel, i), Qt::LeftButton);
        ASSERT_EQ(spy.count(), 1);
        // Each click must emit exactly one signal carrying that button's own flag, never a
        // combination.
        EXPECT_EQ(spy.first().at(0).value<PointSetPanel::Action>(), values[i]);
    }
}

TEST(PointSetPanel, Snapshot) {
    PointSetPanel panel;
    panel.setStyleSheet(
        "QWidget#PointSetPanel { background: #F2F3F5; }"
        "#wd_container QPushButton { font-size: 18px; font-weight: 500; background: white;"
        " border: 1px solid #C9CDD4; border-radius: 6px; padding: 7px 8px; }");
    EXPECT_TRUE(widget_test::hasSeveralColours(widget_test::snapshot(&panel, "point_set_panel")));
}

}  // namespace
