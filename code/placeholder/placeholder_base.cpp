/*
 * Fills an installation page with one centred label showing the title, owned by the parent.
 */
#include "placeholder_base.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace placeholder {

void addEmptyPage(QWidget* parent, const QString& title) {
    if (!parent) return;
    auto* page = new QLabel(title, parent);
    page->setAlignment(Qt::AlignCenter);
    // A parent without a layout still owns the label, but the label is not placed by any layout.
    if (parent->layout()) parent->layout()->addWidget(page);
}

}  // namespace placeholder
