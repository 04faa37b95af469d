#pragma once
// The "Welding Parameter" page: the six shared motion values and the table of welding skills with
// their default, New, Edit and Delete. It keeps no data of its own: the node's page-open operation
// fills it, and it writes through the node. GUI thread only.

#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include <pendio/installation_node.h>
#include <pendio/units.h>

#include "common/metatype/craft_param.h"

class DeferredSteps;
class QButtonGroup;
class QTableWidgetItem;
class SkillParamEditForm;
class Ui_WeldParameterInstallationNodeView;
class WeldParameterInstallationNode;

class WeldParameterInstallationNodeView : public QWidget, public telm::pendio::InstallationNodeView {
    Q_OBJECT
public:
    enum SkillParamColumn {
        ID, Default, SkillName, MaterialThickness, WeldingSpeed, SetCurrent, SetVoltage, WeavingType,
        WeavingFrequency, WeavingAmplitude, LeftDwellTime, RightDwellTime, HoldDistance, WeavingAngle,
        WeavingDirection, ArcCurrent, ArcVoltage, ArcTime, CraterCurrent, CraterVoltage, CraterTime,
        GasPrePostFlowTime, EnableIntermit, IntermitMode, IntermitLengh, IntermitGap
    };

    explicit WeldParameterInstallationNodeView(telm::pendio::ViewApiProviderPtr view_api, QWidget* parent = nullptr);
    ~WeldParameterInstallationNodeView() override;

    void buildUi(QWidget* parent, telm::pendio::InstallationNodeContributionPtr contribution) override;

    // Called by the node when the page opens.
    void updateViewUnit();
    void updateJointSpeed(float value);
    void updateJointAcc(float value);
    void updateToolSpeed(float value);
    void updateToolAcc(float value);
    void updateBlendRadius(float value);
    void updateOffsetDistance(float value);
    void updateSkillParams(const std::vector<std::shared_ptr<CraftParam>>& skills);
    void updateDefaultSkillParam(const std::string& name);

    SkillParamEditForm* editor() const { return skill_param_edit_form_; }
    Ui_WeldParameterInstallationNodeView* form() const { return ui; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_le_joint_speed_textChanged(const QString& text);
    void on_le_joint_acc_textChanged(const QString& text);
    void on_le_tool_speed_textChanged(const QString& text);
    void on_le_tool_acc_textChanged(const QString& text);
    void on_le_blend_radius_textChanged(const QString& text);
    void on_le_offset_distance_textChanged(const QString& text);
    void on_pbn_new_skill_param_clicked();
    void on_tbw_skill_param_cellClicked(int row, int column);

private:
    void initMotionParam();
    void initSkillParam();
    void qssInit();
    void addSkillParam(const CraftParam& skill);
    // Appends one row per skill, in one insertion per table.
    void appendSkillRows(const std::vector<const CraftParam*>& skills);
    void fillSkillRow(int row, const CraftParam& skill, telm::pendio::UnitType unit);
    void updateSkillParam(int row, const CraftParam& skill);
    // updateSkillParam without handing the editor the names.
    void rewriteSkillRow(int row, const CraftParam& skill);
    void updateSkillParam(const CraftParam& skill);
    void tbwSkillResizeToContent(int col);
    // Defers the fitting of one column, or of columns 2, 7 and 14 (col -1).
    void deferFit(int col);
    void updateFreezeLastColumnPos();

    void editSkill(QTableWidgetItem* item_name);
    void deleteSkill(QTableWidgetItem* item_name);
    void clickDefault(QTableWidgetItem* item_name);
    void onEditorFinished(bool saved);
    void removeRow(int row);
    void setOperationWidths();
    QStringList headerLabels(telm::pendio::UnitType unit) const;
    telm::pendio::UnitType unit() const;
    std::string defaultName() const;

    Ui_WeldParameterInstallationNodeView* ui;
    telm::pendio::ViewApiProviderPtr view_api_;
    std::shared_ptr<WeldParameterInstallationNode> node_;
    SkillParamEditForm* skill_param_edit_form_ = nullptr;
    int last_unit_ = -1;
    QButtonGroup* btngrp_default_ = nullptr;
    QStringList skill_header_labels_;
    int edit_row_ = -1;
    int default_button_ids_ = 0;
    std::unique_ptr<DeferredSteps> deferred_;
};
