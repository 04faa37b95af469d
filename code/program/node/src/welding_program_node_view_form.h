#pragma once
// The program node view's form: the frame that receives the stacked pages above the
// status bar (run-mode switch, feedback readings, hold-to-jog buttons).

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

class TouchPbn;

class Ui_WeldingProgramNodeView {
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame_main = nullptr;
    QFrame* frame_status_bar = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* wd_run_mode = nullptr;
    QLabel* label = nullptr;
    QLabel* lbl_run_mode = nullptr;
    QCheckBox* chk_run_mode = nullptr;
    QWidget* wd_show_weld_current = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* lbl_feedback_current = nullptr;
    QLabel* lbl_feedback_current_unit = nullptr;
    QWidget* wd_show_weld_vol = nullptr;
    QLabel* label_7 = nullptr;
    QLabel* lbl_feedback_voltage = nullptr;
    QLabel* lbl_feedback_voltage_unit = nullptr;
    TouchPbn* pbn_wire_feed = nullptr;
    TouchPbn* pbn_wire_retract = nullptr;
    TouchPbn* pbn_gas_test = nullptr;

    // Builds the widgets into `form`, sets the texts and connects the slots by name.
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};
