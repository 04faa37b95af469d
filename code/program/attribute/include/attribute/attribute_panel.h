#pragma once
// AttributePanel: the pages that show and edit the data of the node selected in the seam editor's
// tree, one page per kind of node data, and the three sub-forms it opens (skill editor,
// multi-layer dialog, reference-line form). Every edit goes straight into the node's shared data;
// the editor stores the seam when the operator confirms it.
//
// Showing a node never writes into it: only an operator's entry or choice does. Field values are
// shown in the unit read when the page was filled and entries are converted with that same unit;
// the page is filled again on every show. A sub-form's result goes to the node it was opened for,
// and is dropped when that node has left the seam. GUI thread only; no exception leaves a slot.
#include <pendio/units.h>

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "common/metatype/craft_param.h"
#include "common/metatype/weld_flow.h"

class ComboBox;
class IntersectionCfgForm;
class MpConfigDialog;
class QLineEdit;
class QPushButton;
class SkillParamEditForm;
class WeldingProgramNodeView;
class WeldTreeItem;
class WeldTreeView;
struct Ui_AttributePanel;

class AttributePanel : public QWidget {
    Q_OBJECT
public:
    // Page index of the stack.
    enum Tab {
        NA_Tab = 0,
        NoCraft_HasLaser = 1,
        Craft_Tab = 2,
        MP_Tab = 3,
        Laser_Location_Tab = 4,
        Laser_Seek_Start_Tab = 5,
        Laser_Seek_End_Tab = 6,
        Laser_Track_Start_Tab = 7,
        Laser_Track_End_Tab = 8,
        Intersection_Tab = 9,
        Offset_Tab = 10,
    };

    // Largest sensor job number (the node keeps it in 8 bits).
    static constexpr int kMaxJobNumber = 255;
    // Largest hold time and compensation period, in milliseconds.
    static constexpr double kMaxMilliseconds = 100000.0;

    AttributePanel(WeldingProgramNodeView* view, WeldTreeView* host, QWidget* parent);
    ~AttributePanel() override;

    // Shows the node's page; null or an item without node data shows the empty page.
    void nodeClicked(WeldTreeItem* node);
    // The current page's sizes; the minimum width is that of the widest page.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void setData(std::shared_ptr<CraftParam> skill);
    void setLaserData(const LaserParam& p);
    void setMpData(const MultiChannelParameters& p);
    void setIntersectionData();
    void setOffsetData() {}
    void setModifyBtnState(bool only_view);
    static void setButtonState(QPushButton* btn, bool ok);
    // Refills every choice list for the current node, with the boxes' signals blocked.
    void updateCombox();

    WeldTreeItem* currentNode() const { return cur_node_; }
    Tab currentTab() const;
    bool onlyViewParam() const { return only_view_param_; }
    Ui_AttributePanel* form() const { return ui; }
    SkillParamEditForm* skillEditor() const { return skill_param_edit_form_; }
    MpConfigDialog* mpDialog() const { return mp_cfg_form_; }
    IntersectionCfgForm* lineForm() const { return intersection_cfg_form_; }

public slots:
    void on_pbn_modify_clicked();
    void on_pbn_mp_cfg_clicked();
    void on_pbn_add_line_clicked();
    void on_cbx_save_global_stateChanged(int state);
    void on_led_seek_job_textChanged(const QString& text);
    void on_led_seek_holdtime_textChanged(const QString& text);
    void on_led_until_job_textChanged(const QString& text);
    void on_led_until_seek_speed_textChanged(const QString& text);
    void on_led_laser_track_channel_textChanged(const QString& text);
    void on_led_compensation_period_textChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void qssInit();
    void keyboardInit();
    void connectLists();
    void showNode(WeldTreeItem* node);

    // The current node's data when a node is current, it has data and is of the kind (any kind for
    // a null filter); else null.
    std::shared_ptr<WeldNodeInfo> currentData() const;
    std::shared_ptr<WeldNodeInfo> currentData(WeldNodeType kind) const;
    // The node a sub-form was opened for while it is still in the seam; else null, with a debug
    // line.
    WeldTreeItem* stillInSeam(const QPointer<WeldTreeItem>& target, const char* form) const;
    void refreshItem(WeldTreeItem* item);
    void markRow(WeldTreeItem* item, bool valid, bool scroll);
    telm::pendio::UnitType unitNow() const;
    // Writes a laser field's entry into the current node when it has that kind.
    void storeLaserEntry(WeldNodeType kind, const QString& text,
                         void (*store)(LaserParam&, double, telm::pendio::UnitType));

    // Sub-form results.
    void onSkillEditorFinished(bool saved);
    void onLineFormFinished(bool ok);
    void onMpDialogFinished(int result);

    // The choice-list handlers.
    void onSkillChosen(int index);
    void onLayoutChosen(int index);
    void onLaserPointChosen(ComboBox* box, const char* log_text, bool (*acts)(const WeldTreeItem*),
                            int index);
    void onGlobalPointChosen(int index);
    void onOffsetRefChosen(ComboBox* box, const char* key, int index);
    void fillSkillLists(const WeldNodeInfo& data);
    void fillLayoutList(const WeldNodeInfo& data);
    void fillLaserLists(const WeldNodeInfo& data);
    void fillGlobalList(WeldNodeInfo& data);
    void fillOffsetLists(WeldNodeInfo& data);

    Ui_AttributePanel* ui = nullptr;
    bool only_view_param_ = true;
    WeldTreeItem* cur_node_ = nullptr;
    WeldTreeView* host_ = nullptr;
    WeldingProgramNodeView* inter_view_ = nullptr;
    SkillParamEditForm* skill_param_edit_form_ = nullptr;
    MpConfigDialog* mp_cfg_form_ = nullptr;
    IntersectionCfgForm* intersection_cfg_form_ = nullptr;

    // The nodes the open sub-forms work for.
    QPointer<WeldTreeItem> skill_target_;
    QPointer<WeldTreeItem> mp_target_;
    QPointer<WeldTreeItem> line_target_;
    // The unit the laser fields show (read when they were filled).
    telm::pendio::UnitType laser_unit_ = telm::pendio::METRIC;
};
