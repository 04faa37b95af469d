#include "component/two_line_name_delegate.h"

#include <QAbstractItemView>
#include <QApplication>

#include "component/table_text.h"

TwoLineNameDelegate::TwoLineNameDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

void TwoLineNameDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // A size hint is asked without a cell: the name is measured whole.
  if (option->rect.width() <= 0 || option->text.isEmpty()) return;
  const QWidget* widget = option->widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  // The room the style's item drawing gives the text, less the margins it keeps beside it.
  const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget);
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const int width = room.width() - 2 * margin;
  const QString text = QString(option->text).replace(QChar::LineSeparator, ' ');
  const bool two_lines = 2 * option->fontMetrics.lineSpacing() <= room.height();
  const QString shown = two_lines ? table_text::nameOnTwoLines(text, option->fontMetrics, width)
                                  : option->fontMetrics.elidedText(text, Qt::ElideMiddle, width);
  // Each line fits: the style has nothing left to wrap or cut.
  option->text = QString(shown).replace('\n', QChar::LineSeparator);
  option->features &= ~QStyleOptionViewItem::WrapText;
  option->textElideMode = Qt::ElideNone;
}

QString TwoLineNameDelegate::shownText(const QModelIndex& index) const {
  // The option a view hands its delegate for a cell.
  QStyleOptionViewItem option;
  option.initFrom(view_);
  option.state &= ~QStyle::State_HasFocus;
  option.font = view_->font();
  option.fontMetrics = QFontMetrics(option.font);
  option.widget = view_;
  option.textElideMode = view_->textElideMode();
  if (view_->property("wordWrap").toBool()) option.features |= QStyleOptionViewItem::WrapText;
  const int icon = view_->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view_);
  option.decorationSize = view_->iconSize().isValid() ? view_->iconSize() : QSize(icon, icon);
  option.showDecorationSelected = view_->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, view_);
  option.rect = view_->visualRect(index);
  initStyleOption(&option, index);
  return option.text.replace(QChar::LineSeparator, '\n');
}
