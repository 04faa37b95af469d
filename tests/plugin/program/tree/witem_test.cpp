// Tree rows: sizes and positions of the five parts, labels and colours of every node kind, what
// each part draws, and that unchanged texts or highlights cause no repaint.
#include <QApplication>
#include <functional>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "tree/witem_icon.h"
#include "tree/witem_main.h"
#include "tree/witem_param.h"
#include "tree/witem_row.h"
#include "tree_test_support.h"

using tree_test::countNotWhite;
using tree_test::countPixels;
using tree_test::render;

namespace {

// A LineNode row built with no tree and placed alone in a scene. The scene deletes the row when
// the fixture is destroyed. picture() renders the row's whole 500-by-60 box from the origin.
struct RowInScene : ::testing::Test {
  QGraphicsScene scene;
  // No tree is given, so the row has no place in any tree, and row() reads -1 below.
  WeldTreeItem* row = new WeldTreeItem(WeldNodeType::LineNode, nullptr);
  RowInScene() { scene.addItem(row); }
  // The source rectangle matches the row's bounding rectangle, so image and item coordinates
  // coincide.
  QImage picture() { return render(scene, QRectF(0, 0, 500, 60)); }
};

// Repaint requests reach the scene's changed signal, one per event-loop turn.
int repaintsAfter(QGraphicsScene& scene, const std::function<void()>& change) {
  // The spy must exist before the first processEvents, which flushes repaints left from earlier
  // steps; clear then discards them.
  QSignalSpy changed(&scene, &QGraphicsScene::changed);
  QApplication::processEvents();
  // Without this clear, changes from the fixture's setup or from the previous call would be
  // counted as well.
  changed.clear();
  change();
  // QGraphicsScene emits changed from the event loop, so a second turn is needed before counting.
  QApplication::processEvents();
  return changed.count();
}

}  // namespace

// Checks the defaults of a fresh row: Line label, Normal status, number 0, empty icon and texts,
// and no place in a tree.
TEST_F(RowInScene, NewLineRowIsAnEmptyOrangeBox) {
  EXPECT_EQ(row->boundingRect(), QRectF(0, 0, 500, 60));
  EXPECT_EQ(row->getMainItem()->text(), "Line");
  EXPECT_EQ(row->nodeType(), WeldNodeType::LineNode);
  EXPECT_EQ(row->getData()->node_type, WeldNodeType::LineNode);
  EXPECT_EQ(row->getStateItem()->getStatus(), WTree::Normal);
  EXPECT_EQ(row->getRowNumberItem()->number(), 0);
  EXPECT_TRUE(row->getIconItem()->text().isEmpty());
  EXPECT_TRUE(row->getParamItem()->upText().isEmpty());
  // -1 because the row belongs to no tree.
  EXPECT_EQ(row->row(), -1);

  const QImage image = picture();
  // x 70 lies inside the main box, which spans 48 to 164, and left of the centred label.
  EXPECT_EQ(QColor(image.pixel(70, 30)), QColor(255, 128, 0));  // inside the box, left of the label
  EXPECT_EQ(countNotWhite(image, QRect(0, 0, 48, 60)), 0) << "no status disc";
  // Everything right of the main box, from x 166 to 500, stays white until a number, icon or text
  // is set.
  EXPECT_EQ(countNotWhite(image, QRect(166, 0, 334, 60)), 0) << "no number, icon or parameters";
}

// The five parts sit left to right: status disc 0 to 28, main box 48 to 164, number 166 to 266,
// icon 286 to 318 and parameters 320 to 500. Each part is vertically centred in the 60-high row.
TEST_F(RowInScene, PartsSitAtTheirPlaces) {
  const struct {
    QGraphicsItem* part;
    QRectF rect;
  } parts[] = {{row->getStateItem(), {0, 16, 28, 28}},
               {row->getMainItem(), {48, 0, 116, 60}},
               {row->getRowNumberItem(), {166, 12, 100, 36}},
               {row->getIconItem(), {286, 14, 32, 32}},
               {row->getParamItem(), {320, 0, 180, 60}}};
  // Each part's own rectangle is mapped into row coordinates before the comparison.
  for (const auto& p : parts) EXPECT_EQ(p.part->mapRectToItem(row, p.part->boundingRect()), p.rect);
  // Rows cannot be dragged out of place in the scene.
  EXPECT_FALSE(row->flags() & QGraphicsItem::ItemIsMovable);
}

// Kinds are given as plain integers so that 19 and -1, which lie outside the listed kinds, can
// also be cast. Both expect grey colours and an empty label.
TEST(NodeKinds, LabelsAndColoursOfEveryKind) {
  const QColor grey(Qt::darkGray), white(Qt::white);
  const struct {
    int type;
    const char* label;
    QColor first;
    QColor fill;
  } kinds[] = {
      {0, "Start", grey, grey},
      {1, "End", grey, grey},
      {2, "ChangeAreaStart", grey, grey},
      {3, "ChangeAreaEnd", grey, grey},
      {4, "Air", white, QColor(0, 200, 0)},
      {5, "Line", white, QColor(255, 128, 0)},
      {6, "Arc", white, QColor(219, 112, 147)},
      {7, "Tack", white, QColor(0, 128, 255)},
      {8, "MPStart", white, QColor(75, 0, 130)},
      {9, "MPEnd", white, QColor(75, 0, 130)},
      {10, "LSeek", white, QColor(65, 105, 225)},
      {11, "LUStart", white, QColor(123, 104, 238)},
      {12, "LUEnd", white, QColor(123, 104, 238)},
      {13, "LTrackStart", white, QColor(72, 61, 139)},
      {14, "LTrackEnd", white, QColor(72, 61, 139)},
      {15, "IntersectionCalc", white, QColor(65, 105, 225, 150)},
      {16, "WrapWeld", white, QColor(188, 143, 143)},
      {17, "Intersection", white, QColor(0x97, 0x40, 0xF5)},
      {18, "Offset", white, QColor(0x36, 0xCF, 0xC9)},
      {19, "", grey, grey},
      {-1, "", grey, grey},
  };
  // For each kind, the first colour of nodeColor is the label colour and the second is the box
  // fill.
  for (const auto& kind : kinds) {
    const auto type = static_cast<WeldNodeType>(kind.type);
    const auto colours = WTree::nodeColor(type);
    EXPECT_EQ(colours.first, kind.first) << kind.type;
    EXPECT_EQ(colours.second, kind.fill) << kind.type;
    // Only kind 15 (IntersectionCalc) has a translucent fill, with alpha 150; every other kind is
    // opaque at 255.
    EXPECT_EQ(colours.second.alpha(), kind.type == 15 ? 150 : 255) << kind.type;
    EXPECT_EQ(MainItem(type).text(), kind.label) << kind.type;
  }
}

// setLineNo writes the shared node data and the number box together.
TEST_F(RowInScene, LineNumberGoesToDataAndShows) {
  row->setLineNo(3);
  // The 3u literal follows line_no's unsigned type.
  EXPECT_EQ(row->getData()->line_no, 3u);
  EXPECT_EQ(row->getRowNumberItem()->number(), 3);
  // The number is drawn in the upper half of the number box, y 14 to 30; the tag is drawn below
  // it.
  EXPECT_GT(countNotWhite(picture(), QRect(166, 14, 100, 16)), 0) << "No.3 is drawn";

  // The tag is set on the number box alone; the row's own tag is not involved.
  row->getRowNumberItem()->setTag("arc-via");
  EXPECT_GT(countNotWhite(picture(), QRect(166, 30, 100, 16)), 0) << "the tag is drawn below";
}

// A second call with the same value must not schedule a repaint: the first call counts 1, the
// repeat counts 0. The same holds for the main box's highlight.
TEST_F(RowInScene, UnchangedTextsAndHighlightCauseNoRepaint) {
  ParamItem* param = row->getParamItem();
  EXPECT_EQ(repaintsAfter(scene, [&] { param->setTexts("10mm/s 180A 23V", ""); }), 1);
  // Identical texts to the previous call, so nothing is repainted.
  EXPECT_EQ(repaintsAfter(scene, [&] { param->setTexts("10mm/s 180A 23V", ""); }), 0);
  MainItem* box = row->getMainItem();
  EXPECT_EQ(repaintsAfter(scene, [&] { box->setHighlighted(true); }), 1);
  // Highlighting a box that is already highlighted repaints nothing.
  EXPECT_EQ(repaintsAfter(scene, [&] { box->setHighlighted(true); }), 0);
  EXPECT_TRUE(box->isHighlighted());
}

// Each status draws its own disc colour; Normal draws no disc at all.
TEST_F(RowInScene, StatusDiscs) {
  const QRect disc(0, 16, 28, 28);
  // ring is re-rendered on each call, so it reflects the status set just before.
  const auto ring = [&] { return picture().pixel(14, 20); };  // on the disc, above the symbol
  StateItem* state = row->getStateItem();

  state->setStatus(WTree::Indicate);
  QImage image = picture();
  // (14, 30) is the disc centre.
  const QRgb indicated = image.pixel(14, 30);
  EXPECT_GT(qGreen(indicated), qRed(indicated) + 40);
  EXPECT_GT(qGreen(indicated), qBlue(indicated) + 40);
  EXPECT_LT(qGreen(indicated), 160) << "dark green";
  // A plain disc: the dot has the disc's colour, so there is no symbol to tell apart.
  EXPECT_EQ(image.pixel(11, 30), image.pixel(16, 30));

  state->setStatus(WTree::Running);
  const QRgb running = ring();
  EXPECT_GT(qBlue(running), qRed(running)) << "blue disc";
  state->setStatus(WTree::Error);
  image = picture();
  // More than 50 of the disc's 784 pixels must be strongly red.
  EXPECT_GT(countPixels(image, disc, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 130; }), 50) << "red disc";

  state->setStatus(WTree::Normal);
  // Back to Normal, the whole disc area is blank again.
  EXPECT_EQ(countNotWhite(picture(), disc), 0);
}

// Highlighting a row both outlines its main box in red and darkens the box's fill.
TEST_F(RowInScene, HighlightDrawsARedOutline) {
  const QRect outline(48, 0, 116, 60);
  EXPECT_EQ(countPixels(picture(), outline, tree_test::isRed), 0);
  row->getMainItem()->setHighlighted(true);
  const QImage image = picture();
  EXPECT_GT(countPixels(image, outline, tree_test::isRed), 40);
  // darker(200) halves the colour's brightness; the hue is kept.
  EXPECT_EQ(image.pixel(70, 30), QColor(255, 128, 0).darker(200).rgb()) << "darker fill";
}

// The lower text and the grey separator appear only when the lower text is non-empty.
TEST_F(RowInScene, ParameterBoxDrawsOneOrTwoLines) {
  // The rule is one unit thick but antialiased over two pixel rows, hence a height of 2.
  const QRect rule(330, 30, 160, 2);  // the 1-unit rule at y 31, smoothed over two pixel rows
  const QRect upper(330, 10, 160, 17), lower(330, 32, 160, 17);
  ParamItem* param = row->getParamItem();

  param->setTexts("10mm/s 180A 23V", "");
  QImage image = picture();
  EXPECT_GT(countNotWhite(image, upper), 0);
  EXPECT_EQ(countNotWhite(image, rule), 0) << "no separator";
  EXPECT_EQ(countNotWhite(image, lower), 0);

  param->setTexts("10mm/s 180A 23V", "Sinusoidal 1Hz 2mm");
  image = picture();
  // A 160-by-2 area holds 320 pixels. More than 150 must be mid-grey, neither white nor black
  // text.
  EXPECT_GT(countPixels(image, rule, [](QRgb p) { return qGray(p) < 230 && qGray(p) > 60; }), 150) << "grey rule";
  EXPECT_GT(countNotWhite(image, lower), 0);
}

// The icon box is drawn only once it has text; a colour alone draws nothing.
TEST_F(RowInScene, IconBoxShowsColouredText) {
  const QRect icon(286, 14, 32, 32);
  EXPECT_EQ(countNotWhite(picture(), icon), 0);
  row->getIconItem()->setRectColor(QColor(65, 105, 225));
  // A colour with no text still leaves the icon area white.
  EXPECT_EQ(countNotWhite(picture(), icon), 0) << "no text, no box";
  row->getIconItem()->setText("P1");
  const QImage image = picture();
  // (288, 16) sits two pixels inside the icon box's top-left corner, away from the text.
  EXPECT_EQ(QColor(image.pixel(288, 16)), QColor(65, 105, 225));
  EXPECT_GT(countPixels(image, icon, tree_test::isWhite), 5) << "white text";
}

// Builds one tree in each mode. Light-grey lines at y 59 and at the end row's y are expected in
// edit mode only.
TEST(TreeRowLines, StartAndEndLinesOnlyInEditMode) {
  for (const auto mode : {WTree::eEdit, WTree::eOnlyView}) {
    WeldTree tree(mode);
    const qreal end_y = tree.endItem()->y();
    // Rendering extends 60 past the end row's top, so the end row itself is in the picture.
    const QImage image = tree_test::render(tree, QRectF(0, 0, 500, end_y + 60));
    const bool edit = mode == WTree::eEdit;
    // Away from the node box and the row's other parts.
    EXPECT_EQ(QColor(image.pixel(250, 59)) == QColor(Qt::lightGray), edit) << mode;
    EXPECT_EQ(QColor(image.pixel(250, int(end_y))) == QColor(Qt::lightGray), edit) << mode;
  }
}

// sigActivated carries the row when it is clicked and nullptr when it is unclicked. The second
// half checks that node data is shared by pointer and that a null record is refused.
TEST(TreeRowSignals, SetClickedAndDataSharing) {
  WeldTreeItem row(WeldNodeType::ArcNode, nullptr);
  QSignalSpy activated(&row, &WeldTreeItem::sigActivated);
  row.setClicked(true);
  row.setClicked(false);
  ASSERT_EQ(activated.count(), 2);
  EXPECT_EQ(activated[0][0].value<WeldTreeItem*>(), &row);
  // Unclicking reports nullptr, not the row.
  EXPECT_EQ(activated[1][0].value<WeldTreeItem*>(), nullptr);

  auto data = std::make_shared<WeldNodeInfo>();
  data->node_type = WeldNodeType::LineNode;
  row.setData(data);
  // The row holds the same shared_ptr, so edits through either side are seen by both.
  EXPECT_EQ(row.getData(), data) << "shared, not copied";
  EXPECT_EQ(row.getMainItem()->text(), "Arc") << "the label stays that of construction";
  row.setData(nullptr);
  // A null record is refused, and the previous record stays in place.
  EXPECT_EQ(row.getData(), data) << "never empty";
}
