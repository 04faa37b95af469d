/*
 * A small panel with one Close button, which asks the shared weld model to hide the identify form
 * and passes the panel's current position along.
 */
#include "identifyform.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "weld_manager/weld_model.h"

Identifyform::Identifyform(std::shared_ptr<WeldModel> weld_model, QWidget* parent)
    : QWidget(parent), weld_model_(std::move(weld_model)), close_button_(new QPushButton(tr("Close"), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(close_button_);
    connect(close_button_, &QPushButton::clicked, this, [this] {
        if (weld_model_) weld_model_->setIdentifyFormVisible(false, pos());
    });
}
