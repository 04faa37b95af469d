/*
 * Declares the editor of one skill, whose working copy param_ is the only record it changes.
 * setSkillParam copies a skill in and refills the fields. Each field's change slot then writes its
 * converted value back into param_ at once, and getSkillParam adds the intermittent switch and
 * mode before handing the copy out. Save and Cancel only emit sigFinished, so the caller reads the
 * result and stores it.
 */
#pragma once
// The editor of one welding skill: shows it in the pendant's display units and converts every
// edit at once into the skill's stored units. The caller shows and hides its frameless container.
// GUI thread only.

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <pendio/fwd.h>
#include <pendio/units.h>

#include "common/metatype/craft_param.h"

class QLineEdit;
class QListWidget;
class FramelessWidget;
class Ui_SkillParamEditForm;

class SkillParamEditForm : public QWidget {
    Q_OBJECT
public:
    // Each value is the index of a page of the stacked widget; the tab list keeps it as item data
    // and switches to that page on click.
    enum Tab { Basic = 0, Intermittent = 1 };

    SkillParamEditForm(telm::pendio::ViewApiProviderPtr view_api, QWidget* parent = nullptr);
    ~SkillParamEditForm() override;

    // The skill-name validator reads these each time it checks, minus the edited skill's own name,
    // so a name clash is caught only through the keyboard.
    void setSkillNames(const QStringList& names) { skill_names_ = names; }
    // is_default only shows or hides the default-skill icon.
    void setSkillParam(const CraftParam& skill, bool is_default);
    // Not const: it writes the intermittent switch and mode into param_ before returning a copy.
    CraftParam getSkillParam();
    void setReadOnly(bool read_only);
    bool isReadOnly() const { return is_read_only_; }
    void setTitle(const QString& title);
    // The frameless container around the form: what the caller shows and hides.
    FramelessWidget* container() const { return wd_frmless_; }
    Ui_SkillParamEditForm* form() const { return ui; }

signals:
    // saved is true for Save and false for Cancel.
    void sigFinished(bool saved);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void on_le_skill_name_textChanged(const QString& text);
    void on_le_material_thickness_textChanged(const QString& text);
    void on_le_welding_speed_textChanged(const QString& text);
    void on_le_welding_current_textChanged(const QString& text);
    void on_le_welding_voltage_textChanged(const QString& text);
    void on_le_crater_current_textChanged(const QString& text);
    void on_le_crater_voltage_textChanged(const QString& text);
    void on_le_crater_time_textChanged(const QString& text);
    void on_le_gas_pre_post_flow_time_textChanged(const QString& text);
    void on_cmb_weaving_type_currentIndexChanged(int index);
    void on_le_weaving_frequency_textChanged(const QString& text);
    void on_le_weaving_amplitude_textChanged(const QString& text);
    void on_le_dwell_time_left_textChanged(const QString& text);
    void on_le_dwell_time_right_textChanged(const QString& text);
    void on_le_dwell_distance_textChanged(const QString& text);
    void on_le_weaving_angle_textChanged(const QString& text);
    void on_cmb_weaving_direction_currentIndexChanged(int index);
    void on_le_arc_current_textChanged(const QString& text);
    void on_le_arc_vol_textChanged(const QString& text);
    void on_le_arc_time_textChanged(const QString& text);
    void on_led_intermit_length_textChanged(const QString& text);
    void on_led_intermit_gap_textChanged(const QString& text);

private:
    void setupUi();
    void keyboardInit();
    void qssInit();
    void updateViewUnit();
    void updateSkillParam();
    void updateWeaveType(int type);
    // Converts the field's text into its stored value.
    void store(const QLineEdit* field, const QString& text);
    telm::pendio::UnitType unit() const;

    Ui_SkillParamEditForm* ui;
    telm::pendio::ViewApiProviderPtr view_api_;
    FramelessWidget* wd_frmless_ = nullptr;
    // While true, the weave rule leaves the enabled state of the detail fields as it is.
    bool is_read_only_ = false;
    QStringList skill_names_;
    CraftParam param_;
    bool is_default_skill_ = true;
    QListWidget* tab_list_ = nullptr;
    QMap<Tab, QString> map_name_;
};
