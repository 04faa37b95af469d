#pragma once
// An operator's left click on a widget: on the indicator of a check box or radio button (they
// react there only), else in the middle.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace seams_test {

inline void clickOn(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QPoint at = w->rect().center();
  const bool box = qobject_cast<QCheckBox*>(w) != nullptr;
  if (box || qobject_cast<QRadioButton*>(w) != nullptr) {
    QStyleOptionButton option;
    option.initFrom(w);
    at = w->style()
             ->subElementRect(box ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, w)
             .center();
  }
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace seams_test
