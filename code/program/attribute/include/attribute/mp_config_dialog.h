#pragma once
// MpConfigDialog: the multi-layer settings of one multi-layer start node: pass sequence, flat
// plate, automatic or taught O and P points, route optimisation. It only collects values (its own
// copies) and checks that taught points exist; the attribute panel copies them into the node after
// an accepted finish (QDialog::finished with 1).
//
// Teaching hides the dialog and asks the pendant for a robot position; the answer arrives queued
// on the GUI thread. A request the pendant cannot take, a cancelled one and one whose vectors are
// not six finite numbers each show the dialog again with "Unteached position". An answer that
// comes after the dialog was destroyed is dropped. GUI thread only.
#include <pendio/fwd.h>

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>
#include <tuple>
#include <vector>

#include "common/metatype/weld_flow.h"

class FramelessWidget;
class QPushButton;
class WeldTreeItem;
struct Ui_MpConfigDialog;

class MpConfigDialog : public QDialog {
    Q_OBJECT
public:
    MpConfigDialog(telm::pendio::ViewApiProviderPtr view_api, QWidget* parent);
    ~MpConfigDialog() override;

    // Resets the dialog and loads the item's node (a multi-layer start; anything else keeps the
    // reset).
    void setCurrentNode(WeldTreeItem* item);
    bool isAuto() const { return is_auto_; }
    bool isH() const;
    bool isABC() const;
    bool isAutoOptimize() const;
    std::shared_ptr<RoadPointSimple> getO() const { return o_pt_; }
    std::shared_ptr<RoadPointSimple> getP() const { return p_pt_; }
    bool isInTeaching() const { return is_in_teaching_; }
    // (ok, message): in manual mode both points must be set (named).
    std::tuple<bool, QString> check() const;
    void updateData();
    void updateButton();

    Ui_MpConfigDialog* form() const { return ui; }
    FramelessWidget* container() const { return wd_frmless_; }

signals:
    void sigReceiveTeachDone(bool ret, std::vector<double> q, std::vector<double> pose,
                             std::vector<double> tcp);

public slots:
    void onSetRoadPointResult(bool ret, std::vector<double> q, std::vector<double> pose,
                              std::vector<double> tcp);
    void on_cbx_auto_stateChanged(int state);
    void on_pbn_set_o_pt_clicked();
    void on_pbn_set_p_pt_clicked();
    void on_pbn_cancel_clicked();
    void on_pbn_ok_clicked();
    void on_cbx_auto_optimize_clicked();

private:
    void setupUi();
    void reset();
    void teach(QPushButton* button, const char* toast_text);
    void warn(const QString& text);

    Ui_MpConfigDialog* ui = nullptr;
    telm::pendio::ViewApiProviderPtr view_api_;
    FramelessWidget* wd_frmless_ = nullptr;
    QPushButton* cur_btn_ = nullptr;
    bool is_in_teaching_ = false;
    QPointer<WeldTreeItem> cur_mp_node_;
    bool is_auto_ = false;
    std::shared_ptr<RoadPointSimple> o_pt_;
    std::shared_ptr<RoadPointSimple> p_pt_;
};
