#pragma once
// Placeholder of the laser identify form: an empty framed widget whose close
// button hides it through the weld model. The line-laser page replaces this file.

#include <QWidget>
#include <memory>

class QPushButton;
class WeldModel;

class Identifyform : public QWidget {
public:
    Identifyform(std::shared_ptr<WeldModel> weld_model, QWidget* parent);
    QPushButton* closeButton() const { return close_button_; }

private:
    std::shared_ptr<WeldModel> weld_model_;
    QPushButton* close_button_;
};
