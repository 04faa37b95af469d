/*
 * Shows a round 16-pixel lamp. A QLabel fills a grid layout with no margins and is styled as a
 * black-edged circle. setColor later swaps that style for one of the prebuilt coloured styles.
 */
#include "component/led_label.h"

#include <QGridLayout>
#include <QLabel>
#include <array>

namespace {

const QString kCircle = QStringLiteral(
    "min-width: 16px; min-height: 16px;max-width:16px; max-height: 16px;border-radius: 8px;  "
    "border:1px solid black;");

// Built once, shared by every lamp; indexed by LedLabel::LedColor.
const std::array<QString, 4> kColorStyles = {
    kCircle + QStringLiteral("background:red"), kCircle + QStringLiteral("background:green"),
    kCircle + QStringLiteral("background:grey"), kCircle + QStringLiteral("background:yellow")};

}  // namespace

LedLabel::LedLabel(QWidget* parent) : QWidget(parent) {
    if (objectName().isEmpty()) setObjectName(QStringLiteral("LedLabel"));
    resize(18, 18);
    setWindowTitle(tr("Form"));
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 0, 0);
    // Starts as the bare circle, with no background colour set.
    label->setStyleSheet(kCircle);
}

// Indices 0 to 3 pick red, green, grey or yellow in that order. Any other index is ignored and the
// lamp keeps its current style, so setColor(4) changes nothing.
void LedLabel::setColor(int color) {
    if (color < 0 || color >= static_cast<int>(kColorStyles.size())) return;
    label->setStyleSheet(kColorStyles[static_cast<std::size_t>(color)]);
}
