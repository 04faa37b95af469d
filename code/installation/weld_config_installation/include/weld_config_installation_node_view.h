#pragma once
// The "Welding Config" page: the global reference points (built, then hidden),
// external control by a PLC (switch, mode and the standard digital IO of each
// request and answer) and the switch that turns run notifications off behind
// a warning. It edits the node's stored values only. GUI thread only.

#include <QPointer>
#include <QWidget>
#include <memory>

#include <pendio/kit.h>

#include "common/metatype/weld_flow.h"
#include "component/point_set_panel.h"

class QMenu;
class TipsForm;
class Ui_WeldConfigInstallationNodeView;
class WeldConfigInstallationNode;
using WeldConfigInstallationNodePtr = std::shared_ptr<WeldConfigInstallationNode>;

class WeldConfigInstallationNodeView : public QWidget, public telm::pendio::InstallationNodeView {
    Q_OBJECT
public:
    explicit WeldConfigInstallationNodeView(telm::pendio::ViewApiProviderPtr view_api, QWidget* parent = nullptr);
    ~WeldConfigInstallationNodeView() override;

    void buildUi(QWidget* parent, telm::pendio::InstallationNodeContributionPtr contribution) override;
    // Shows the node's stored values; does nothing before buildUi.
    void updateDisplay();

private slots:
    void slotUserOperatorPoint(PointSetPanel::Action action);
    void on_tbn_add_clicked();
    void on_tbn_delete_clicked();
    void on_tbn_set_clicked();
    void on_cmb_control_mode_currentIndexChanged(int index);
    void on_cbx_open_extern_ctr_clicked(bool checked);
    void on_cbx_notify_clicked(bool checked);
    void slotRoleChanged();
    void slotRefPointSelected(int index);
    void slotTipsFinished(bool answer);

private:
    void uiInit();
    void qssInit();
    void updateCombox();
    void needUpdateData(bool send);
    void updateConfigEnable();
    void fillRoleLists();
    // The user interaction of the host, or none.
    telm::pendio::UserInteractionPtr userInteraction() const;
    // The point the selected item of the reference-point list carries; false for the placeholder.
    bool selectedPoint(RoadPointSimple& point) const;
    void showTip(int type, const QString& text);

    Ui_WeldConfigInstallationNodeView* ui;
    telm::pendio::ViewApiProviderPtr view_api_;
    WeldConfigInstallationNodePtr node_;
    QMenu* menu_point_ = nullptr;
    PointSetPanel* point_set_panel_ = nullptr;
    QPointer<TipsForm> tips_form_;
};
