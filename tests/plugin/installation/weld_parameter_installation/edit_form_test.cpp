// The skill editor on the kit host's keyboards: conversions in both units, the weave list,
// read-only mode, ranges and the name check, and an unedited round trip.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <cmath>

#include <pendio/host/host.h>

#include "common/metatype/craft_param_json.h"
#include "component/frameless_widget.h"
#include "factory_skill.h"
#include "pendant_support.h"
#include "skill_param_edit_form.h"

namespace {

using telm::pendio::IMPERIAL;
using telm::pendio::METRIC;

// Members are declared so that host_ and window_ exist before form_ is built from them. form_ is a
// child of window_, so the window deletes it.
class EditForm : public ::testing::Test {
protected:
    QLineEdit* edit(const char* name) { return form_->findChild<QLineEdit*>(name); }
    QComboBox* weaves() { return form_->findChild<QComboBox*>("cmb_weaving_type"); }
    // Returns whether the host keyboard accepted the text into the named field. A refusal leaves
    // its reason in lastRefusal().
    bool type(const char* name, const char* text) { return host_.keyboard().enter(edit(name), text); }
    void show(const CraftParam& skill, telm::pendio::UnitType unit = METRIC) {
        // The unit is set before the skill, so the fields are filled in that unit.
        host_.setUnitType(unit);
        form_->setSkillParam(skill, false);
    }

    telm::pendio::host::Host host_;
    QWidget window_;
    SkillParamEditForm* form_ = new SkillParamEditForm(host_.viewApiProvider(), &window_);
};

// One row per field: the stored value in skill units, the text shown for it, the text typed, and
// the stored value expected afterwards. For example, metric thickness 0.01 shows 10.00, and typing
// 20 stores 0.02.
struct Conversion {
    const char* what;
    telm::pendio::UnitType unit;
    const char* field;
    // A pointer to member lets one test body write and read any double field of CraftParam.
    double CraftParam::*member;
    double stored;
    const char* shown;
    const char* typed;
    double typed_stored;
};

// Names each parameterized case by its label in gtest output.
void PrintTo(const Conversion& c, std::ostream* out) { *out << c.what; }

class EditFormConversion : public EditForm, public ::testing::WithParamInterface<Conversion> {};

TEST_P(EditFormConversion, ShowsInDisplayUnitsAndStoresInSkillUnits) {
    const Conversion& c = GetParam();
    CraftParam skill = welding::factoryDefaultSkill();
    // The factory weave leaves the weave fields disabled, and a Sine weave enables them for
    // typing.
    skill.weave = WeaveType_Sine;
    skill.*c.member = c.stored;
    show(skill, c.unit);
    EXPECT_EQ(edit(c.field)->text(), c.shown);
    ASSERT_TRUE(type(c.field, c.typed)) << host_.keyboard().lastRefusal();
    // The tolerance absorbs conversion rounding. For example, typing 1 inch stores 25.4/1000 m.
    EXPECT_NEAR(form_->getSkillParam().*c.member, c.typed_stored, 1e-12);
}

// Worked rows: imperial thickness 0.01 m shows 0.39 inches to two places. Current 180000 shows
// 180.00, a thousandth of the stored value. Angle π/2 shows 90.00 degrees. A dwell of 0.25 shows
// 250.00.
INSTANTIATE_TEST_SUITE_P(
    Fields, EditFormConversion,
    ::testing::Values(
        Conversion{"thickness metric", METRIC, "le_material_thickness", &CraftParam::plate_thickness, 0.01, "10.00",
                   "20", 0.02},
        Conversion{"thickness imperial", IMPERIAL, "le_material_thickness", &CraftParam::plate_thickness, 0.01,
                   "0.39", "1", 25.4 / 1000},
        Conversion{"speed imperial", IMPERIAL, "le_welding_speed", &CraftParam::welding_speed, 0.0254, "1.00", "2",
                   0.0508},
        Conversion{"current", METRIC, "le_welding_current", &CraftParam::current, 180000.0, "180.00", "200", 200000.0},
        Conversion{"angle", METRIC, "le_weaving_angle", &CraftParam::angle, M_PI / 2, "90.00", "45", M_PI / 4},
        Conversion{"dwell left", METRIC, "le_dwell_time_left", &CraftParam::left_standing_time, 0.25, "250.00", "100",
                   0.1},
        Conversion{"frequency", METRIC, "le_weaving_frequency", &CraftParam::frequency, 1.0, "1.00", "12", 12.0},
        Conversion{"amplitude", METRIC, "le_weaving_amplitude", &CraftParam::amplitude, 0.01, "10.00", "3", 0.003},
        Conversion{"gap imperial", IMPERIAL, "led_intermit_gap", &CraftParam::intermittent_non_weld_length, 0.0254,
                   "1.00", "3", 3 * 0.0254}));

// Limits are checked on entry: metric speed up to 2000 and current up to 10000. Frequency and
// amplitude accept whole numbers only, with frequency capped at 15 and amplitude at 500.
TEST_F(EditForm, RangesFollowTheUnitAndTheToolSpeedLimit) {
    show(welding::factoryDefaultSkill(), METRIC);
    EXPECT_TRUE(type("le_welding_speed", "2000"));   // the host's tool limit is 2 m/s
    EXPECT_FALSE(type("le_welding_speed", "2000.5"));
    EXPECT_TRUE(type("le_welding_current", "10000"));
    EXPECT_FALSE(type("le_welding_current", "10000.1"));
    // Frequency and amplitude take whole numbers only.
    EXPECT_TRUE(type("le_weaving_frequency", "15"));
    EXPECT_FALSE(type("le_weaving_frequency", "16"));
    EXPECT_FALSE(type("le_weaving_frequency", "1.5"));
    EXPECT_TRUE(type("le_weaving_amplitude", "500"));
    EXPECT_FALSE(type("le_weaving_amplitude", "501"));
    EXPECT_FALSE(type("le_weaving_amplitude", "2.5"));
    // In imperial, 2000 mm/s is about 78.74 in/s, so 78.7 passes and 78.8 fails. Amplitude 500 mm
    // is about 19.69 inches, so the whole number 19 passes and 20 fails.
    host_.setUnitType(IMPERIAL);
    EXPECT_TRUE(type("le_welding_speed", "78.7"));
    EXPECT_FALSE(type("le_welding_speed", "78.8"));
    EXPECT_TRUE(type("le_weaving_amplitude", "19"));
    EXPECT_FALSE(type("le_weaving_amplitude", "20"));
    EXPECT_FALSE(type("le_material_thickness", "394"));
}

// The form's own name counts as no clash, but any other listed name does. A fresh name is carried
// into the skill read back.
TEST_F(EditForm, NameCheckAcceptsItsOwnNameButNoOtherSkills) {
    CraftParam skill = welding::factoryDefaultSkill();
    skill.name = "Root";
    form_->setSkillNames({"Root", "Fill", "Cap"});
    show(skill);
    EXPECT_TRUE(type("le_skill_name", "Root"));
    EXPECT_FALSE(type("le_skill_name", "Fill"));
    EXPECT_TRUE(type("le_skill_name", "Fill 2"));
    EXPECT_EQ(form_->getSkillParam().name, "Fill 2");
}

// A weave the list does not offer appears as an extra first entry marked invalid, giving five
// entries, and is read back unchanged. Choosing an offered weave drops that entry, leaving four.
TEST_F(EditForm, UnofferedWeaveStaysUntilAnotherIsPicked) {
    CraftParam skill = welding::factoryDefaultSkill();
    skill.weave = WeaveType_Crescent;
    show(skill);
    EXPECT_EQ(weaves()->count(), 5);
    EXPECT_EQ(weaves()->itemText(0), "Crescent");
    EXPECT_EQ(weaves()->property("box_valid").toString(), "invalid");
    EXPECT_FALSE(edit("le_weaving_frequency")->isEnabled());
    EXPECT_EQ(form_->getSkillParam().weave, WeaveType_Crescent);
    weaves()->setCurrentIndex(weaves()->findText("Sinusoidal"));
    EXPECT_EQ(weaves()->count(), 4);
    EXPECT_EQ(weaves()->findText("Crescent"), -1);
    EXPECT_EQ(weaves()->property("box_valid").toString(), "valid");
    EXPECT_TRUE(edit("le_weaving_frequency")->isEnabled());
    EXPECT_EQ(form_->getSkillParam().weave, WeaveType_Sine);
}

// Read-only disables the editing areas and save, but keeps cancel and the tab enabled. Cancel and
// save then emit sigFinished with false and true.
TEST_F(EditForm, WeaveDetailsAndReadOnlyMode) {
    show(welding::factoryDefaultSkill());
    EXPECT_FALSE(edit("le_weaving_amplitude")->isEnabled());
    weaves()->setCurrentIndex(weaves()->findData(static_cast<int>(WeaveType_Zigzag)));
    EXPECT_TRUE(edit("le_weaving_amplitude")->isEnabled());
    form_->setReadOnly(true);
    EXPECT_FALSE(form_->findChild<QWidget*>("swd_skill")->isEnabled());
    EXPECT_FALSE(form_->findChild<QWidget*>("wd_title")->isEnabled());
    EXPECT_FALSE(form_->findChild<QPushButton*>("pbn_save")->isEnabled());
    EXPECT_TRUE(form_->findChild<QPushButton*>("pbn_cancel")->isEnabled());
    EXPECT_TRUE(form_->findChild<QWidget*>("param_modify_tab")->isEnabled());
    form_->setReadOnly(false);
    EXPECT_TRUE(edit("le_weaving_amplitude")->isEnabled());
    QSignalSpy finished(form_, &SkillParamEditForm::sigFinished);
    form_->findChild<QPushButton*>("pbn_cancel")->click();
    form_->findChild<QPushButton*>("pbn_save")->click();
    ASSERT_EQ(finished.count(), 2);
    EXPECT_FALSE(finished[0][0].toBool());
    EXPECT_TRUE(finished[1][0].toBool());
}

// With nothing typed, the read-back skill equals the input exactly in both units. This includes
// 0.0123456789, which two-place display text could not rebuild, so the values do not come from the
// shown text.
TEST_F(EditForm, AnUneditedSkillComesBackExactly) {
    CraftParam skill = welding::factoryDefaultSkill();
    skill.name = "Exact";
    skill.uuid = "u";
    skill.welding_speed = 0.0123456789;
    skill.angle = 0.3333333;
    skill.power = 4.5;
    skill.stay_on_left_time = 1.25;
    skill.weave = WeaveType_Spiral;
    skill.direction = WeaveDirection_Down;
    skill.is_intermittent_welding = true;
    skill.intermittent_mode = 1;
    for (auto unit : {METRIC, IMPERIAL}) {
        show(skill, unit);
        const CraftParam back = form_->getSkillParam();
        EXPECT_EQ(nlohmann::json(back), nlohmann::json(skill));
        EXPECT_EQ(back.welding_speed, skill.welding_speed);
        EXPECT_EQ(back.angle, skill.angle);
        EXPECT_EQ(back.power, skill.power);
        EXPECT_EQ(back.stay_on_left_time, skill.stay_on_left_time);
        EXPECT_EQ(back.direction, skill.direction);
    }
}

TEST_F(EditForm, PictureOfTheOpenEditor) {
    // The container is a window of its own over its parent, dressed by the plug-in's own sheet.
    window_.resize(telm::test::pageAreaSize());
    CraftParam skill = welding::factoryDefaultSkill();
    skill.name = "Skill_1";
    skill.weave = WeaveType_Sine;
    form_->setSkillParam(skill, true);
    form_->setTitle("Edit Skill Parameter");
    window_.show();
    form_->container()->show();
    QApplication::processEvents();
    // window_.grab() leaves out the separate container, so the container's own grab is painted
    // over it at the origin to give one image.
    QImage picture = window_.grab().toImage();
    {
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, form_->container()->grab());
    }
    // Creates the screenshot directory so that save has somewhere to write.
    QDir().mkpath(SKILL_SCREENSHOT_DIR);
    ASSERT_TRUE(picture.save(QString(SKILL_SCREENSHOT_DIR) + "/skill_editor.png"));
    EXPECT_EQ(picture.size(), telm::test::pageAreaSize());
}

}  // namespace
