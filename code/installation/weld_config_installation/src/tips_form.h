#pragma once
// The warning the operator confirms before run notifications are turned off.
// Framed by a FramelessWidget under the outermost window. GUI thread only.

#include <QWidget>

class FramelessWidget;
class Ui_TipsForm;

class TipsForm : public QWidget {
    Q_OBJECT
public:
    explicit TipsForm(QWidget* parent = nullptr);
    ~TipsForm() override;

    // 1 after Confirm, 0 until answered and after Cancel.
    int getResult() const { return result_; }
    // Shows the dialog in its frame (title "Warning", with a mask layer).
    void showFramed();
    void closeFramed();

signals:
    void sigFinished(bool confirmed);

private slots:
    void on_pbn_cancel_clicked();
    void on_pbn_confirm_clicked();

private:
    Ui_TipsForm* ui;
    FramelessWidget* wd_frmless_ = nullptr;
    int result_ = 0;
};
