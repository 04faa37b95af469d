/*
 * Grabs LedLabel widgets into images and checks the fixed 18 by 18 size and the centre colour
 * painted for each colour code. It also checks the black outline near the top edge and saves a
 * snapshot of all four lamps in a row.
 */
#include "component/led_label.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>

#include "widget_test_util.h"

namespace {

// Centre and outline pixels of the lamp's 16-pixel circle.
QColor centreOf(LedLabel& lamp) {
    // grab renders the widget itself, so the lamp never has to be shown.
    const QImage image = lamp.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(LedLabel, ColoursFromGrabbedPixels) {
    LedLabel lamp;
    EXPECT_EQ(lamp.objectName(), "LedLabel");
    EXPECT_EQ(lamp.size(), QSize(18, 18));
    // Codes outside the four named ones, such as 7 and -1, are expected to paint yellow, like
    // LedColor_Yellow.
    const struct {
        int color;
        QColor expected;
    } cases[] = {{LedLabel::LedColor_Green, QColor("green")},
                 {LedLabel::LedColor_Red, QColor("red")},
                 {LedLabel::LedColor_Grey, QColor("grey")},
                 {LedLabel::LedColor_Yellow, QColor("yellow")},
                 {7, QColor("yellow")},
                 {-1, QColor("yellow")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        lamp.setColor(c.color);
        EXPECT_EQ(centreOf(lamp), c.expected);
    }
    // The black outline at the top of the circle, and no fill outside it.
    lamp.setColor(LedLabel::LedColor_Green);
    const QImage image = lamp.grab().toImage();
    const int cx = image.width() / 2;
    // Scanning down the middle column finds the first black pixel; the outline should be within
    // four pixels of the top.
    int top = 0;
    while (top < image.height() && image.pixelColor(cx, top) != QColor(Qt::black)) ++top;
    EXPECT_LT(top, 4) << "outline near the top edge";
    EXPECT_NE(image.pixelColor(0, 0), QColor("green")) << "corner outside the circle";
}

TEST(LedLabel, Snapshot) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    for (int c : {LedLabel::LedColor_Red, LedLabel::LedColor_Green, LedLabel::LedColor_Grey,
                  LedLabel::LedColor_Yellow}) {
        auto* lamp = new LedLabel(&row);
        lamp->setColor(c);
        layout->addWidget(lamp);
    }
    row.resize(120, 30);
    EXPECT_TRUE(widget_test::hasSeveralColours(widget_test::snapshot(&row, "led_labels")));
}

}  // namespace
