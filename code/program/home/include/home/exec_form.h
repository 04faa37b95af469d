#pragma once
// The run confirmation: shown over the whole main window when a welding program starts, it asks
// how to run (welding with the power source on; path or point simulation with it off) and reports
// the answer by sigFinished and getResult(). The codes are what the generated script's run-mode
// table expects: 0 cancel, 1 run as shown ("Original Trajectory" when simulating), 2 "Fast
// Simulation". GUI thread only.
#include <QWidget>

class FramelessWidget;
struct Ui_ExecForm;

class ExecForm : public QWidget {
  Q_OBJECT
 public:
  enum Mode { eWelderClose = 0, eWelderOpen = 1 };

  // Builds the form in its frameless container under `parent` (the main window).
  explicit ExecForm(QWidget* parent = nullptr);
  ~ExecForm() override;

  // Prepares the next question; does not show the form.
  void setMode(Mode mode);
  Mode getMode() const { return mode_; }
  // The last answer; kept until the next button press.
  int getResult() const { return result_; }
  FramelessWidget* container() const { return wd_frmless_; }

 signals:
  // True after Confirm, false after Cancel.
  void sigFinished(bool confirmed);


 public slots:
  void on_pbn_cancel_clicked();
  void on_pbn_confirm_clicked();

 private:
  void initUi();

  Ui_ExecForm* ui;
  FramelessWidget* wd_frmless_ = nullptr;
  Mode mode_ = eWelderClose;
  int result_ = 0;
};
