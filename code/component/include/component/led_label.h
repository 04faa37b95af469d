#pragma once
// A 16-pixel circular status lamp in one of four colours. GUI thread only.
#include <QWidget>

class QGridLayout;
class QLabel;

class LedLabel : public QWidget {
    Q_OBJECT

public:
    enum LedColor { LedColor_Red = 0, LedColor_Green = 1, LedColor_Grey = 2, LedColor_Yellow = 3 };
    Q_ENUM(LedColor)

    explicit LedLabel(QWidget* parent = nullptr);

    // A value outside the four colours does nothing.
    void setColor(int color);

private:
    QGridLayout* gridLayout;
    QLabel* label;
};
