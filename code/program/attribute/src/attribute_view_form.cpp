#include "attribute/attribute_view_form.h"

#include <QMetaObject>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "attribute/attribute_panel.h"
#include "global/guarded.h"

AttributeViewForm::AttributeViewForm(WeldingProgramNodeView* view, WeldTreeView* host,
                                     QWidget* parent)
    : QScrollArea(parent) {
    wd_container_ = new QWidget(this);
    wd_container_->setObjectName(QStringLiteral("wd_container"));
    auto* layout = new QVBoxLayout(wd_container_);
    layout->setContentsMargins(0, 0, 0, 0);
    wd_attr_ = new AttributePanel(view, host, wd_container_);
    layout->addWidget(wd_attr_);
    setWidget(wd_container_);
    // The container fills the column and never shrinks below what the page wants (then it scrolls
    // down). The column is as wide as the widest page: nothing is ever reached by scrolling sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    init();
}

AttributeViewForm::~AttributeViewForm() = default;

void AttributeViewForm::init() { setProperty("qproperty", QStringLiteral("common_display")); }

QSize AttributeViewForm::minimumSizeHint() const {
    // Room for the widest page beside the vertical scroll bar that a tall page brings.
    const int width = wd_attr_->minimumSizeHint().width() + 2 * frameWidth() +
                      verticalScrollBar()->sizeHint().width();
    return QSize(width, QScrollArea::minimumSizeHint().height());
}

void AttributeViewForm::slot_node_clicked(WeldTreeItem* node) {
    wd_attr_->nodeClicked(node);
    updateLayout();
}

void AttributeViewForm::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    updateLayout();
}

void AttributeViewForm::updateLayout() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            welding::guarded("AttributeViewForm::updateLayout", [&] {
                QWidget* container = widget();
                if (container == nullptr) return;
                // As tall as the page wants (it scrolls rather than squeezes); as narrow as its
                // fields allow, so that it fits the editor's column.
                container->setMinimumSize(wd_attr_->minimumSizeHint().width(),
                                          wd_attr_->sizeHint().height());
                container->adjustSize();
                updateGeometry();  // the editor's column follows the widest page (longer names)
            });
        },
        Qt::QueuedConnection);
}
