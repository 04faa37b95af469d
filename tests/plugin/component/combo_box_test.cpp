// The kit's drop-down list: entries and data, sorting on and off, the adaptive popup.
#include "component/combo_box.h"

#include <QApplication>
#include <QListView>
#include <QPixmap>
#include <gtest/gtest.h>

#include "qt_printers.h"

namespace {

// Collects the displayed texts in row order.
QStringList shownTexts(const ComboBox& box) {
  QStringList texts;
  for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
  return texts;
}

// An 8x8 icon of one colour, enough to check that an icon is kept when entries move between
// models.
QIcon swatch(Qt::GlobalColor color) {
  QPixmap pixmap(8, 8);
  pixmap.fill(color);
  return QIcon(pixmap);
}

// By default sorting and the adaptive popup width are off. Entries keep their insertion order,
// data sits under the default data role, and the icon is kept. An entry added without data has an
// invalid datum.
TEST(ComboBox, PopupIsAListViewAndEntriesKeepOrderAndData) {
  ComboBox box;
  EXPECT_NE(qobject_cast<QListView*>(box.view()), nullptr);
  EXPECT_FALSE(box.isSortingEnabled());
  EXPECT_FALSE(box.isPopupWidthAdaptive());
  box.addItems({});
  EXPECT_EQ(box.count(), 0);
  box.addItem("b", 2);
  box.addItem(swatch(Qt::red), "a", 1);
  box.addItems({"c"});
  EXPECT_EQ(shownTexts(box), (QStringList{"b", "a", "c"}));
  EXPECT_EQ(box.itemData(0).toInt(), 2);
  EXPECT_EQ(box.itemData(1).toInt(), 1);
  EXPECT_FALSE(box.itemIcon(1).isNull());
  EXPECT_FALSE(box.itemData(2).isValid());
}

// With sorting on, entries are shown alphabetically whatever order they were added in, and their
// data is read at Qt::UserRole + 1. Enabling sorting a second time leaves it on.
TEST(ComboBox, SortingPlacesEntriesAlphabeticallyWithDataOneRoleUp) {
  ComboBox box;
  box.addItem("delta", "d");
  box.addItem("alpha", "a");
  box.setSortingEnabled(true);
  box.setSortingEnabled(true);  // no change
  EXPECT_TRUE(box.isSortingEnabled());
  box.addItem("charlie", "c");
  box.addItem(swatch(Qt::blue), "bravo", "b");
  EXPECT_EQ(shownTexts(box), (QStringList{"alpha", "bravo", "charlie", "delta"}));
  EXPECT_EQ(box.itemData(1, Qt::UserRole + 1).toString(), "b");
  EXPECT_EQ(box.itemData(3, Qt::UserRole + 1).toString(), "d");
}

// Turning sorting off keeps the sorted order that was shown, with data and icons back under the
// plain role. processEvents runs the deferred deletions before the checks. Later additions go to
// the end, and sorting can be enabled again.
TEST(ComboBox, SortingOffPutsTheEntriesBackInTheOrderShown) {
  ComboBox box;
  box.addItem("zulu", 26);
  box.addItem("mike", 13);
  box.setSortingEnabled(true);
  box.addItem(swatch(Qt::green), "alpha", 1);
  box.setCurrentIndex(0);
  box.setSortingEnabled(false);
  QApplication::processEvents();  // the released models go with deferred deletion
  EXPECT_FALSE(box.isSortingEnabled());
  EXPECT_EQ(shownTexts(box), (QStringList{"alpha", "mike", "zulu"}));
  EXPECT_EQ(box.itemData(0).toInt(), 1);
  EXPECT_EQ(box.itemData(2).toInt(), 26);
  EXPECT_FALSE(box.itemIcon(0).isNull());
  // Plain entries again: new ones go to the end with their datum under the user role.
  box.addItem("bravo", 2);
  EXPECT_EQ(box.itemText(3), "bravo");
  EXPECT_EQ(box.itemData(3).toInt(), 2);
  // And on again keeps working.
  box.setSortingEnabled(true);
  EXPECT_EQ(shownTexts(box), (QStringList{"alpha", "bravo", "mike", "zulu"}));
}

// With sorting off, the datum under the user role does not count toward the popup width, so the
// popup stays at the box's 120. With sorting on, the popup is widened to the text plus datum plus
// 76 pixels, but never below the box width.
TEST(ComboBox, AdaptivePopupWidth) {
  ComboBox plain;
  plain.resize(120, 30);
  plain.setPopupWidthAdaptive(true);
  plain.addItem("Skill", "A long description");  // datum under the user role: does not widen
  plain.showPopup();
  EXPECT_EQ(plain.view()->width(), 120);
  plain.hidePopup();

  ComboBox sorted;
  sorted.resize(120, 30);
  sorted.setPopupWidthAdaptive(true);
  sorted.setSortingEnabled(true);
  sorted.addItem("Skill", "A long description");
  sorted.showPopup();
  const int expected = qMax(120, QFontMetrics(sorted.font()).horizontalAdvance("SkillA long description") + 76);
  EXPECT_EQ(sorted.view()->width(), expected);
  sorted.hidePopup();
}

}  // namespace
