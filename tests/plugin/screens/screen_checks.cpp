/*
 * Checks the shown windows for layout faults and for dialog cards that let the page behind them
 * show through. layoutFaults walks every visible widget under each top-level window. A control
 * must lie on the given screen and must not be cut by an ancestor, unless it sits in an item view
 * or a named scroll area. Any label, button, combo box or line edit must have room for its text,
 * give or take one pixel. cardOpacityFaults paints two different checkerboards over the page area
 * in turn, takes a picture of the main window each time and reports each card with pixels that
 * differ between the two. Every fault is a readable line that names the widget by its object-name
 * path.
 */
#include "screen_checks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>

#include "screenshot_walk.h"

namespace screens_test {
namespace {

// A text may overhang its room by this much before it counts as cut (antialiased edges).
constexpr int kSlack = 1;

// Global rect from the mapped top-left and the widget's own size, so widgets under different
// parents can be compared.
QRect onScreen(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

// "window/…/name" of the named widgets from the window down, for the fault lines.
QString pathOf(const QWidget* w) {
  // Walks from w up to its window, which is included before the loop stops. Unnamed ancestors are
  // skipped, while w itself is always included, by class name if it has no name. An unnamed label
  // in page "p" of window "main" gives "main/p/QLabel".
  QStringList parts;
  for (const QWidget* p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
    if (!p->objectName().isEmpty() || p == w)
      parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
  return parts.join('/');
}

// Only these kinds are checked for place; other widgets are checked for text only.
bool isControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// The ancestor that hides part of `w`, or null. Rows of item views and the scroll areas that a
// screen is meant to scroll are not faults.
const QWidget* clippingAncestor(const QWidget* w, const QStringList& scrolling, bool* scrolls) {
  *scrolls = false;
  // w's rect is compared against each ancestor up to its window.
  const QRect r = onScreen(w);
  for (const QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
    // If p is the viewport of an item view or of a listed scroll area, w scrolls and nothing
    // counts as cutting it. This test runs before the containment test, so the viewport's own edge
    // is never reported.
    const QWidget* area = p->parentWidget();
    if (area && qobject_cast<const QAbstractScrollArea*>(area) &&
        (qobject_cast<const QAbstractItemView*>(area) || scrolling.contains(area->objectName())) &&
        static_cast<const QAbstractScrollArea*>(area)->viewport() == p) {
      *scrolls = true;
      return nullptr;
    }
    // The nearest ancestor that does not hold all of w is the one reported.
    if (!onScreen(p).contains(r)) return p;
  }
  return nullptr;
}

// Rich text, explicit or detected, is turned into plain text, so tags and entities do not count
// toward the width.
QString plainText(const QLabel* label) {
  if (label->textFormat() == Qt::RichText ||
      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
  }
  return label->text();
}

// Width of the widest line, splitting at '\n'.
int textWidth(const QFontMetrics& fm, const QString& text) {
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

// Room and need of a widget's text, in pixels; an empty need means the widget shows no text.
struct TextRoom {
  QSize room;
  QSize need;
};

// Empty text gives an empty size, which TextRoom reads as no text. Otherwise the height is lines ×
// line height: "a\nb" at height 16 needs 32.
QSize need(const QFontMetrics& fm, const QString& text, int extraWidth = 0) {
  if (text.isEmpty()) return {};
  return {textWidth(fm, text) + extraWidth, fm.height() * int(text.count('\n') + 1)};
}

TextRoom labelRoom(const QLabel* label) {
  // A label showing a pixmap has no text to check.
  if (!label->pixmap(Qt::ReturnByValue).isNull()) return {};
  const QString text = plainText(label);
  const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                      -label->margin());
  // For a wrapped text, the need has the label's own width, so only the height can overflow.
  if (label->wordWrap() && !text.isEmpty())  // the height a wrapped text needs, margins included
    return {label->size(), {label->width(), label->heightForWidth(label->width())}};
  // Room is the contents rect less the label's margin on every side.
  return {room.size(), need(label->fontMetrics(), text)};
}

QStyleOptionButton buttonOption(const QAbstractButton* b) {
  // Built the way the button would paint itself, so subElementRect returns the contents rect the
  // style gives it.
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  opt.icon = b->icon();
  opt.iconSize = b->iconSize();
  if (auto* push = qobject_cast<const QPushButton*>(b); push && push->isFlat()) opt.features |= QStyleOptionButton::Flat;
  return opt;
}

// Icon width plus 4 pixels, or 0 for no icon.
int iconRoom(const QAbstractButton* b) { return b->icon().isNull() ? 0 : b->iconSize().width() + 4; }

TextRoom buttonRoom(const QAbstractButton* b) {
  // The '&' mnemonic markers are not drawn, so they are not measured.
  const QString text = QString(b->text()).remove('&');
  if (auto* tool = qobject_cast<const QToolButton*>(b)) {
    // An icon-only tool button shows no text. Text beside the icon adds the icon's width; text
    // under it adds the icon's height to a non-empty need. The room is the button less 2 pixels on
    // each side.
    if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return {};
    const int beside = tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? iconRoom(b) : 0;
    const int under = tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon ? b->iconSize().height() : 0;
    QSize n = need(b->fontMetrics(), text, beside);
    if (!n.isEmpty()) n.rheight() += under;
    return {b->size() - QSize(4, 4), n};
  }
  const QStyleOptionButton opt = buttonOption(b);
  // Push, check and radio buttons each take the style's contents rect for their kind.
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(b)) contents = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(b)) contents = QStyle::SE_RadioButtonContents;
  return {b->style()->subElementRect(contents, &opt, b).size(), need(b->fontMetrics(), text, iconRoom(b))};
}

TextRoom comboRoom(const QComboBox* combo) {
  // Its line edit is a child, so walk reaches it.
  if (combo->isEditable()) return {};  // its line edit is checked on its own
  QStyleOptionComboBox opt;
  opt.initFrom(combo);
  // The kit's box cuts a long text in the middle with "…" and says what it shows.
  const QVariant shown = combo->property("shownText");
  opt.currentText = shown.isValid() ? shown.toString() : combo->currentText();
  opt.currentIcon = combo->itemIcon(combo->currentIndex());
  opt.iconSize = combo->iconSize();
  opt.frame = combo->hasFrame();
  const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
  // A shown icon adds its width plus 4 to the need.
  const int icon = opt.currentIcon.isNull() ? 0 : opt.iconSize.width() + 4;
  return {field.size(), need(combo->fontMetrics(), opt.currentText, icon)};
}

TextRoom lineEditRoom(const QLineEdit* edit) {
  QStyleOptionFrame opt;
  opt.initFrom(edit);
  // Rebuilds the frame option so the style's contents rect can be asked for.
  opt.rect = edit->contentsRect();
  opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
  QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit) - edit->textMargins();
  // The room is then the contents rect less the text margins.
  room.adjust(2, 0, -2, 0);  // the line edit's own margin beside its text
  // displayText is measured, so an echo mode is measured as it is shown.
  return {room.size(), need(edit->fontMetrics(), edit->displayText())};
}

// Checked in this order; any other widget shows no text to check.
TextRoom textRoom(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return labelRoom(label);
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return buttonRoom(button);
  if (auto* combo = qobject_cast<const QComboBox*>(w)) return comboRoom(combo);
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return lineEditRoom(edit);
  return {};
}

QString describe(const QWidget* w) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w)) text = plainText(label);
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  if (auto* combo = qobject_cast<const QComboBox*>(w)) text = combo->currentText();
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) text = edit->displayText();
  // A widget with text is named with it quoted, as in main/ok "OK".
  return text.isEmpty() ? pathOf(w) : QStringLiteral("%1 \"%2\"").arg(pathOf(w), text);
}

// For example "80x24 at 10,20".
QString rectText(const QRect& r) {
  return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

void checkWidget(const QWidget* w, const QRect& screen, const QStringList& scrolling, QStringList& faults) {
  bool scrolls = false;
  const QWidget* clip = clippingAncestor(w, scrolling, &scrolls);
  // Controls inside a scrolling viewport skip the place checks. Otherwise the checks are tried in
  // order, so each control gets at most one place fault: an empty rect, then a rect not on the
  // screen, then a cut.
  if (isControl(w) && !scrolls) {
    const QRect r = onScreen(w);
    if (r.isEmpty())
      faults << QStringLiteral("%1: squeezed to %2").arg(describe(w), rectText(r));
    else if (!screen.contains(r))
      faults << QStringLiteral("%1: %2 lies off the screen").arg(describe(w), rectText(r));
    else if (clip)
      faults << QStringLiteral("%1: %2 is cut by %3 (%4)").arg(describe(w), rectText(r), pathOf(clip),
                                                              rectText(onScreen(clip)));
  }
  const TextRoom t = textRoom(w);
  // kSlack lets a need of 101 pass in a room of 100, while 102 fails.
  if (!t.need.isEmpty() && (t.need.width() > t.room.width() + kSlack || t.need.height() > t.room.height() + kSlack))
    faults << QStringLiteral("%1: text needs %2x%3, has %4x%5")
                  .arg(describe(w))
                  .arg(t.need.width())
                  .arg(t.need.height())
                  .arg(t.room.width())
                  .arg(t.room.height());
}

void walk(const QWidget* w, const QRect& screen, const QStringList& scrolling, QStringList& faults) {
  // A hidden widget and everything under it are skipped.
  if (!w->isVisible()) return;
  checkWidget(w, screen, scrolling, faults);
  for (const QObject* child : w->children()) {
    auto* widget = qobject_cast<const QWidget*>(child);
    // Child windows are skipped here because layoutFaults visits every top-level widget itself.
    if (widget && !widget->isWindow()) walk(widget, screen, scrolling, faults);
  }
}

// A page-area cover of 8-pixel squares in two colours.
class Pattern : public QWidget {
 public:
  // Covers the whole area and sits above the area's other children; it lets mouse events through.
  Pattern(QWidget* area, QColor a, QColor b) : QWidget(area), a_(a), b_(b) {
    setGeometry(area->rect());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    show();
    raise();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Squares alternate by the parity of (x + y) / 8, which gives a checkerboard.
    for (int y = 0; y < height(); y += 8)
      for (int x = 0; x < width(); x += 8) p.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? a_ : b_);
  }

 private:
  QColor a_;
  QColor b_;
};

// Whether the point lies in a corner that the cards round off (radius 19).
bool inRoundedCorner(const QRect& r, const QPoint& p) {
  constexpr int kRadius = 19;
  // dx and dy measure how far the point lies outside the rect shrunk by the radius. For r at
  // (0,0), the point (0,0) gives dx = dy = 19, and 722 > 361, so it is in a corner. The point
  // (19,0) gives dx = 0 and dy = 19, and 361 is not > 361, so it is not.
  const int dx = std::max({r.left() + kRadius - p.x(), p.x() - (r.right() - kRadius), 0});
  const int dy = std::max({r.top() + kRadius - p.y(), p.y() - (r.bottom() - kRadius), 0});
  return dx * dx + dy * dy > kRadius * kRadius;
}

QImage pictureOver(QWidget* main, QWidget* pageArea, QColor a, QColor b) {
  // The pattern lives only until this function returns, so the next picture shows only its own
  // pattern.
  Pattern pattern(pageArea, a, b);
  // Converted so that pixel() compares both pictures in one format.
  return telm::pendio::host::windowPicture(main).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// screen is the rect every control must lie in, and scrolling names the scroll areas whose content
// may be hidden.
QStringList layoutFaults(const QRect& screen, const QStringList& scrolling) {
  QStringList faults;
  for (QWidget* window : QApplication::topLevelWidgets()) walk(window, screen, scrolling, faults);
  return faults;
}

// For each visible window other than main, the window itself or a descendant named as below counts
// as a card. Both names are tried, so one window can yield two cards.
QList<QRect> dialogCards(QWidget* main) {
  QList<QRect> cards;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == main || !window->isVisible()) continue;
    for (const char* name : {"frm_frameless", "frame_container"}) {
      const QWidget* card = window->objectName() == name ? window : window->findChild<QWidget*>(name);
      if (card && card->isVisible()) cards << onScreen(card);
    }
  }
  return cards;
}

QStringList cardOpacityFaults(QWidget* main, QWidget* pageArea) {
  const QImage first = pictureOver(main, pageArea, Qt::magenta, Qt::yellow);
  const QImage second = pictureOver(main, pageArea, Qt::green, Qt::cyan);
  QStringList faults;
  for (const QRect& card : dialogCards(main)) {
    // Card rects are global and are mapped into main's coordinates to index the pictures, then
    // shrunk by 1 pixel on every side.
    const QRect inside = QRect(main->mapFromGlobal(card.topLeft()), card.size()).adjusted(1, 1, -1, -1);
    int shown = 0;
    QPoint firstShown;
    // A pixel that differs between the two pictures shows the page through. Pixels outside the
    // picture and in the rounded corners are skipped, and only the first differing pixel is
    // recorded.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x)
        if (first.rect().contains(x, y) && !inRoundedCorner(inside, {x, y}) &&
            first.pixel(x, y) != second.pixel(x, y) && shown++ == 0)
          firstShown = {x, y};
    if (shown)
      faults << QStringLiteral("card %1 shows the page through at %2 pixels, the first at %3,%4")
                    .arg(rectText(card))
                    .arg(shown)
                    .arg(firstShown.x())
                    .arg(firstShown.y());
  }
  return faults;
}

}  // namespace screens_test
