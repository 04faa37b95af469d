#pragma once
// The pass editor of the layer page: the pass's skill, its offsets Y and Z and its angles A and B
// in the pendant's display units. Save emits the edited pass. GUI thread only.

#include <QWidget>
#include <memory>

#include <pendio/fwd.h>
#include <pendio/units.h>

#include "common/metatype/weld_flow.h"

class MultilayerInstallationNode;
struct Ui_EditChannelForm;

class EditChannelForm : public QWidget {
    Q_OBJECT
public:
    EditChannelForm(telm::pendio::ViewApiProviderPtr view_api, std::shared_ptr<MultilayerInstallationNode> node,
                    QWidget* parent = nullptr);
    ~EditChannelForm() override;

    // Loads a pass and shows the dialog.
    void editChannelParams(const ChannelParameter& pass);
    // The edited pass in model units; the default pass while no skill is chosen.
    ChannelParameter getEditResult();
    void updateUnit();
    void updateCombox();

    Ui_EditChannelForm* form() const { return ui; }

signals:
    void sigEditChannel(const ChannelParameter& pass);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pbn_save_clicked();

private:
    telm::pendio::UnitType unit() const;
    void keyboardInit();
    void chooseSkill();
    bool isLibrarySkill() const;

    Ui_EditChannelForm* ui;
    telm::pendio::ViewApiProviderPtr view_api_;
    std::shared_ptr<MultilayerInstallationNode> node_;
    ChannelParameter edit_param_;
};

// The "Calculate" dialog: four bead and seam dimensions; both buttons only close it.
struct Ui_AutoCalcForm;

class AutoCalcForm : public QWidget {
    Q_OBJECT
public:
    explicit AutoCalcForm(telm::pendio::ViewApiProviderPtr view_api, QWidget* parent = nullptr);
    ~AutoCalcForm() override;

    Ui_AutoCalcForm* form() const { return ui; }

private:
    Ui_AutoCalcForm* ui;
    telm::pendio::ViewApiProviderPtr view_api_;
};
