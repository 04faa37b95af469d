#pragma once
// The "Multi-Layer Multi-Pass Welding" page: the layout list with its default, Add, Delete and
// Rename, the chosen layout's fillet radius and joint type, and its pass table with a frozen
// operation column. It keeps no data of its own: every change goes to the node at once.
// GUI thread only.

#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>

#include <pendio/installation_node.h>
#include <pendio/units.h>

#include "common/metatype/weld_flow.h"

class AutoCalcForm;
class EditChannelForm;
class MultilayerInstallationNode;
class QTableWidget;
class QTimer;
struct Ui_MultilayerInstallationNodeView;

class MultilayerInstallationNodeView : public QWidget, public telm::pendio::InstallationNodeView {
    Q_OBJECT
public:
    explicit MultilayerInstallationNodeView(telm::pendio::ViewApiProviderPtr view_api, QWidget* parent = nullptr);
    ~MultilayerInstallationNodeView() override;

    void buildUi(QWidget* parent, telm::pendio::InstallationNodeContributionPtr contribution) override;
    // Reloads everything from the node.
    void openView();

    void updateLayerNames(const QStringList& names);
    void updateCurLayer(const QString& name);
    void addChannel(const ChannelParameter& pass);
    void updateChannel(int row, const ChannelParameter& pass);
    void setDefaultIcon(int position);
    void updateDescription(int type);

    Ui_MultilayerInstallationNodeView* form() const { return ui; }
    EditChannelForm* editor() const { return edit_channel_form_; }
    AutoCalcForm* calculator() const { return auto_calc_form_; }
    QTableWidget* operationColumn() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_cmb_layers_currentIndexChanged(const QString& text);
    void on_cmb_weld_type_currentIndexChanged(int index);
    void on_tbn_default_clicked();
    void on_tbn_add_clicked();
    void on_tbn_delete_clicked();
    void on_le_fillet_radius_textChanged(const QString& text);
    void on_pbn_add_pass_clicked();
    void on_pbn_auto_calc_clicked();

private:
    telm::pendio::UnitType unit() const;
    std::string currentLayer() const;
    void initPassParam();
    void keyboardInit();
    void qssInit();
    QStringList headerLabels() const;
    void fillRow(int row, const ChannelParameter& pass);
    void addOperationRow(int row);
    std::size_t rowNumber(int row) const;
    int rowOfCellWidget(QWidget* cell, int column) const;
    void updateFreezeLastColumnPos();

    Ui_MultilayerInstallationNodeView* ui;
    telm::pendio::ViewApiProviderPtr view_api_;
    std::shared_ptr<MultilayerInstallationNode> node_;
    QStringList pass_header_labels_;
    int default_icon_index_ = -1;
    QTimer* timer_resize_;
    EditChannelForm* edit_channel_form_ = nullptr;
    AutoCalcForm* auto_calc_form_ = nullptr;
};
