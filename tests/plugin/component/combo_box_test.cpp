#include "component/combo_box.h"

#include <QListView>
#include <gtest/gtest.h>

namespace {

QStringList shownTexts(const ComboBox& box) {
  QStringList texts;
  for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
  return texts;
}

TEST(ComboBox, PopupIsAListViewAndEntriesKeepOrderAndData) {
  ComboBox box;
  EXPECT_NE(qobject_cast<QListView*>(box.view()), nullptr);
  box.addItems({});
  EXPECT_EQ(box.count(), 0);
  box.addItem("b", 2);
  box.addItem("a", 1);
  box.addItems({"c"});
  EXPECT_EQ(shownTexts(box), (QStringList{"b", "a", "c"}));
  EXPECT_EQ(box.itemData(0).toInt(), 2);
  EXPECT_EQ(box.itemData(1).toInt(), 1);
  EXPECT_FALSE(box.itemData(2).isValid());
}

}  // namespace
