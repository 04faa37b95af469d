// Flow placement: wrapping, hidden widgets, spacers, spacing from the context, list operations.
#include "component/flow_layout.h"

#include <QSignalSpy>
#include <QSpacerItem>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A child of parent with a fixed size, so its size hint is exactly w by h.
QWidget* box(QWidget* parent, int w, int h) {
  auto* widget = new QWidget(parent);
  widget->setFixedSize(w, h);
  return widget;
}

// One placement row: the widget sizes, the layout width, the expected top-left of each widget and
// the expected heightForWidth.
struct Row {
  QList<QSize> sizes;
  int width;
  QList<QPoint> expected;  // top-left of each item
  int height;              // heightForWidth(width)
};

// Margin 0, horizontal spacing 10, vertical spacing 5. Row one: 100 + 10 + 100 = 210 fits in 250,
// so the third wraps to y = 30 + 5 = 35 and the height is 65. Row two: a row is as tall as its
// tallest item (40), so the wrap is at 45 and the height 75. A 300-wide item sits alone on its
// row. 120 + 10 + 120 = 250 fits exactly. With no items the height is 0.
TEST(FlowLayout, PlacementTable) {
  const Row rows[] = {
      {{{100, 30}, {100, 30}, {100, 30}}, 250, {{0, 0}, {110, 0}, {0, 35}}, 65},
      {{{100, 30}, {100, 40}, {100, 30}}, 250, {{0, 0}, {110, 0}, {0, 45}}, 75},
      {{{300, 20}, {50, 20}}, 250, {{0, 0}, {0, 25}}, 45},  // too wide stays on its own row
      {{{120, 10}, {120, 10}}, 250, {{0, 0}, {130, 0}}, 10},  // just fits
      {{}, 250, {}, 0},
  };
  for (const Row& row : rows) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 0, 10, 5);
    QList<QWidget*> widgets;
    for (const QSize& size : row.sizes) {
      widgets << box(&host, size.width(), size.height());
      flow->addWidget(widgets.last());
    }
    EXPECT_EQ(flow->heightForWidth(row.width), row.height) << row.width;
    flow->setGeometry(QRect(0, 0, row.width, 500));
    for (int i = 0; i < widgets.size(); ++i) EXPECT_EQ(widgets[i]->pos(), row.expected[i]) << i;
  }
}

// Margins of 7 leave 200 inside. 100 + 10 + 100 = 210 exceeds that, so b wraps to y = 7 + 30 + 5 =
// 42. minimumSize is the largest item plus both margins: 114 by 44.
TEST(FlowLayout, MarginsCountOnBothSides) {
  QWidget host;
  auto* flow = new FlowLayout(&host, 7, 10, 5);
  QWidget* a = box(&host, 100, 30);
  QWidget* b = box(&host, 100, 30);
  flow->addWidget(a);
  flow->addWidget(b);
  flow->setGeometry(QRect(0, 0, 214, 200));  // 200 wide inside the margins: the second wraps
  EXPECT_EQ(a->pos(), QPoint(7, 7));
  EXPECT_EQ(b->pos(), QPoint(7, 42));
  EXPECT_EQ(flow->heightForWidth(214), 7 + 30 + 5 + 30 + 7);
  EXPECT_EQ(flow->minimumSize(), QSize(114, 44));
  EXPECT_EQ(flow->sizeHint(), flow->minimumSize());
}

// The hidden tall widget takes neither width nor row height. c moves to x = 110, and the height
// stays 30.
TEST(FlowLayout, HiddenWidgetsTakeNoPlace) {
  QWidget host;
  auto* flow = new FlowLayout(&host, 0, 10, 5);
  QWidget* a = box(&host, 100, 30);
  QWidget* tall = box(&host, 100, 90);
  QWidget* c = box(&host, 100, 30);
  for (QWidget* w : {a, tall, c}) flow->addWidget(w);
  tall->hide();
  flow->setGeometry(QRect(0, 0, 250, 500));
  EXPECT_EQ(c->pos(), QPoint(110, 0));
  EXPECT_EQ(flow->heightForWidth(250), 30);
}

// The spacer takes its 40 width hint plus the spacing of 10 on each side, which puts b at 110.
// With style spacing (-1) the spacer has no widget to query, but it still takes 40, followed by
// horizontalSpacing clamped at zero.
TEST(FlowLayout, SpacersTakeTheirHintAndTheLayoutSpacing) {
  QWidget host;
  auto* flow = new FlowLayout(&host, 0, 10, 5);
  QWidget* a = box(&host, 50, 20);
  flow->addWidget(a);
  flow->addItem(new QSpacerItem(40, 20));
  QWidget* b = box(&host, 50, 20);
  flow->addWidget(b);
  flow->setGeometry(QRect(0, 0, 400, 100));
  EXPECT_EQ(b->pos(), QPoint(50 + 10 + 40 + 10, 0));

  // With the spacing taken from the style, a spacer has no widget to ask: no crash, its place kept.
  QWidget styled;
  auto* context = new FlowLayout(&styled, 0, -1, -1);
  context->addItem(new QSpacerItem(40, 20));
  QWidget* c = box(&styled, 50, 20);
  context->addWidget(c);
  context->setGeometry(QRect(0, 0, 400, 100));
  EXPECT_EQ(c->x(), 40 + qMax(0, context->horizontalSpacing()));
}

// Without a parent widget, -1 stays -1. With one, a horizontal -1 resolves to the style's layout
// metric while the explicit 4 is kept. set_h_space emits sig_h_space_changed once and is readable
// as the property h_space; setMargins(3, 2) sets both spacings without emitting.
TEST(FlowLayout, SpacingFromTheContext) {
  FlowLayout lone(0, -1, -1);
  EXPECT_EQ(lone.horizontalSpacing(), -1);
  EXPECT_EQ(lone.verticalSpacing(), -1);

  QWidget host;
  auto* flow = new FlowLayout(&host, 0, -1, 4);
  EXPECT_EQ(flow->horizontalSpacing(), host.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &host));
  EXPECT_EQ(flow->verticalSpacing(), 4);

  QSignalSpy h_changed(flow, &FlowLayout::sig_h_space_changed);
  flow->set_h_space(12);
  EXPECT_EQ(h_changed.count(), 1);
  EXPECT_EQ(flow->property("h_space").toInt(), 12);
  flow->setMargins(3, 2);  // the spacings, without a signal
  EXPECT_EQ(flow->horizontalSpacing(), 3);
  EXPECT_EQ(flow->verticalSpacing(), 2);
  EXPECT_EQ(h_changed.count(), 1);
}

// itemAt and takeAt return null for out-of-range indices. takeAt hands the item to the caller, who
// deletes it. The layout expands in no direction, and its height depends on its width.
TEST(FlowLayout, ListOperations) {
  QWidget host;
  auto* flow = new FlowLayout(&host, 0, 10, 5);
  flow->addWidget(box(&host, 10, 10));
  flow->addWidget(box(&host, 10, 10));
  EXPECT_EQ(flow->count(), 2);
  EXPECT_EQ(flow->itemAt(-1), nullptr);
  EXPECT_EQ(flow->itemAt(2), nullptr);
  EXPECT_EQ(flow->takeAt(flow->count()), nullptr);
  QLayoutItem* taken = flow->takeAt(0);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(flow->count(), 1);
  delete taken;
  EXPECT_EQ(flow->expandingDirections(), Qt::Orientations());
  EXPECT_TRUE(flow->hasHeightForWidth());
}

}  // namespace
