// The resource set under ":/" and the style sheet: names and sizes, the sheet's references, and
// looks that take effect on real widgets inside a styled page only.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>

#include "component/combo_box.h"
#include "component/toast_form.h"
#include "global/func_global.h"
#include "message_capture.h"
#include "qt_printers.h"

namespace {

// Checks the component resource set and the style sheet in layers. The files under ":/" are
// compared with the icons.txt and images.txt manifests, then picture sizes and sketch contents are
// checked, then the sheet's text and url() references. The StyledPage fixture applies the whole
// sheet through FuncGlobal::setStyleSheet to a shown page holding a unit label and a ComboBox,
// then reads back fonts, palette colours, grabbed pixels and indicator rectangles. A
// MessageCapture member lives through each fixture test, so warnings raised while the sheet is
// applied and widgets are polished can be counted. kMissingPicture is a picture the sheet refers
// to that must stay absent from the set.
const char* const kSheet = ":/style.qss";
const char* const kMissingPicture = ":/images/multilayer_descrption.png";

// "name.png width height" lines of a manifest.
QMap<QString, QSize> manifest(const QString& path) {
  // Blank lines and lines starting with # are skipped. Any other line needs at least three
  // space-separated parts, because parts[1] and parts[2] are indexed unchecked. A repeated name
  // replaces the earlier entry.
  QMap<QString, QSize> entries;
  QFile file(path);
  // A failed open is reported, and the empty stream then gives an empty map.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
    entries.insert(parts[0], QSize(parts[1].toInt(), parts[2].toInt()));
  }
  return entries;
}

QString sheetText() {
  QFile file(kSheet);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  // The bytes are decoded as UTF-8 so the sheet can be searched with QString::contains.
  return QString::fromUtf8(file.readAll());
}

// Every file under ":/" but the ones Qt's own libraries carry.
QStringList resourceFiles() {
  // Prefixes of resources that Qt's libraries register. Files under them are left out, so only the
  // component's own set is compared.
  const QStringList qt_own{":/qt-project.org/", ":/qgradient/", ":/qpdf/"};
  QStringList files;
  QDirIterator it(":/", QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (std::none_of(qt_own.begin(), qt_own.end(), [&path](const QString& p) { return path.startsWith(p); })) {
      files << path;
    }
  }
  // Sorting makes the result independent of the iterator's order.
  files.sort();
  return files;
}

TEST(Resources, TheSetHoldsExactlyItsNames) {
  QStringList expected{kSheet};
  for (const QString& name : manifest(TELM_COMPONENT_RESOURCES "/icons.txt").keys()) expected << ":/icons/" + name;
  for (const QString& name : manifest(TELM_COMPONENT_RESOURCES "/images.txt").keys()) expected << ":/images/" + name;
  // The sheet plus the icon and image manifest entries: 1 + 88 + 3 = 92.
  EXPECT_EQ(expected.size(), 92);
  const QStringList actual = resourceFiles();
  // Checking in both directions catches a missing file and an unlisted extra one.
  for (const QString& name : expected) EXPECT_TRUE(actual.contains(name)) << "missing " << name.toStdString();
  for (const QString& name : actual) EXPECT_TRUE(expected.contains(name)) << "extra " << name.toStdString();
  EXPECT_FALSE(QFile::exists(kMissingPicture));
}

TEST(Resources, PicturesHaveTheirSizes) {
  // Sizes the pages and the sheet rely on; every other icon is 32 x 32.
  const QMap<QString, QSize> named{
      {"img_setting_welding_process.png", {64, 64}}, {"img_setting_multi_layer.png", {64, 64}},
      {"img_setting_welder.png", {64, 64}},          {"img_setting_line_laser.png", {64, 64}},
      {"approve.png", {48, 48}},                     {"cancel.png", {48, 48}},
      {"fatal_normal.png", {20, 20}},                {"error.png", {48, 48}},
      {"switch_on.png", {52, 52}},                   {"switch_off.png", {52, 52}},
      {"wire_feed_icon.png", {62, 41}},              {"wire_retracting_icon.png", {65, 41}},
      {"gas_feeding_icon.png", {52, 57}},            {"add_white.png", {18, 18}},
      {"remove_white.png", {18, 18}},                {"path.png", {13, 16}},
      {"set_point.png", {20, 23}},                   {"move_target.png", {24, 24}},
      {"btn_ok.png", {400, 200}},                    {"start.png", {256, 256}},
      {"pause.png", {256, 256}},                     {"stop.png", {200, 200}},
      {"continue.png", {200, 200}}};
  const QStringList touch_buttons{"jog_wire_feed", "jog_wire_retract", "manual_spot_welding", "jog_gas_purge",
                                  "fault_reset"};
  const QMap<QString, QSize> icons = manifest(TELM_COMPONENT_RESOURCES "/icons.txt");
  EXPECT_EQ(icons.size(), 88);
  for (auto it = icons.cbegin(); it != icons.cend(); ++it) {
    const QSize actual = QImageReader(":/icons/" + it.key()).size();
    EXPECT_EQ(actual, it.value()) << it.key().toStdString();
    // Strips a trailing _normal.png or _press.png, so jog_wire_feed_normal.png gives jog_wire_feed
    // and matches the touch-button list. Names with other endings keep their suffix and fall
    // through to the 32 x 32 rule.
    const QString stem = QString(it.key()).remove(QRegularExpression("_(normal|press)\\.png$"));
    // Each icon first matches its manifest size. Named entries must also have their listed size,
    // touch-button pictures 60 to 67 wide and 64 to 66 high, and every other icon 32 x 32.
    if (named.contains(it.key())) {
      EXPECT_EQ(actual, named[it.key()]) << it.key().toStdString();
    } else if (touch_buttons.contains(stem)) {
      EXPECT_TRUE(actual.width() >= 60 && actual.width() <= 67 && actual.height() >= 64 && actual.height() <= 66)
          << it.key().toStdString();
    } else {
      EXPECT_EQ(actual, QSize(32, 32)) << it.key().toStdString();
    }
  }
  const QMap<QString, QSize> images{{"sketch_map_1.png", {799, 628}}, {"sketch_map_2.png", {643, 628}},
                                    {"splash.png", {735, 412}}};
  // Comparing the whole map checks both the names and the sizes in the manifest.
  EXPECT_EQ(manifest(TELM_COMPONENT_RESOURCES "/images.txt"), images);
  for (auto it = images.cbegin(); it != images.cend(); ++it) {
    EXPECT_EQ(QImageReader(":/images/" + it.key()).size(), it.value()) << it.key().toStdString();
  }
}

// The layer page shows sketch 1 for a fillet joint and sketch 2 for a V-groove butt joint: places
// of each picture (as fractions of its size) where the plates' grey must or must not be. A fillet
// has an upright plate standing at the left end of a base plate; a V groove two plates side by side
// with the groove and its passes between them.
TEST(Resources, EachJointSketchShowsItsJoint) {
  const QColor plate("#E5E6EB");
  const struct {
    const char* picture;
    double x, y;
    bool plate;
  } places[] = {{"sketch_map_1.png", 0.20, 0.40, true},  {"sketch_map_1.png", 0.85, 0.80, true},
                {"sketch_map_1.png", 0.85, 0.40, false}, {"sketch_map_1.png", 0.50, 0.20, false},
                {"sketch_map_2.png", 0.10, 0.65, true},  {"sketch_map_2.png", 0.90, 0.65, true},
                {"sketch_map_2.png", 0.50, 0.74, false}, {"sketch_map_2.png", 0.20, 0.40, false}};
  for (const auto& p : places) {
    const QImage picture(QString(":/images/") + p.picture);
    ASSERT_FALSE(picture.isNull()) << p.picture;
    // Fractions become pixels by truncation. In the 799 x 628 sketch_map_1, (0.20, 0.40) reads
    // pixel (159, 251).
    const QColor seen = picture.pixelColor(int(p.x * picture.width()), int(p.y * picture.height()));
    // Only an exact colour match counts as plate, so a blended edge pixel reads as not plate.
    EXPECT_EQ(seen == plate, p.plate) << p.picture << " at " << p.x << ", " << p.y << ": "
                                      << seen.name().toStdString();
  }
}

TEST(Resources, EveryPictureTheSheetNamesIsThere) {
  // These pictures come from the host through the icon: prefix. The set the sheet uses must equal
  // this one, not just fall within it.
  const QSet<QString> host_pictures{
      "icon:info_normal.png",        "icon:notice_normal.png",          "icon:fatal_normal.png",
      "icon:normal-icon.png",        "icon:variable_add_normal.png",     "icon:variable_delete_normal.png",
      "icon:default_1_normal.png",   "icon:default_2_normal.png",        "icon:add_5_normal.png",
      "icon:delete_1_normal.png",    "icon:edit_1_normal.png",           "icon:arrow_up_circle_normal.png",
      "icon:arrow_up_circle_disable.png", "icon:arrow_down_circle_normal.png",
      "icon:arrow_down_circle_disable.png", "icon:/confirm_5_normal.png", "icon:/fatal_normal.png"};
  const QString sheet = sheetText();
  // Captures everything inside url( up to the first closing bracket.
  QRegularExpressionMatchIterator urls = QRegularExpression("url\\(([^)]*)\\)").globalMatch(sheet);
  QSet<QString> host_used;
  int own = 0;
  while (urls.hasNext()) {
    const QString url = urls.next().captured(1).trimmed();
    // icon: urls must be in the host set, and kMissingPicture must be absent. Every other url must
    // be an existing resource path starting with ':'.
    if (url.startsWith("icon:")) {
      EXPECT_TRUE(host_pictures.contains(url)) << url.toStdString();
      host_used << url;
    } else if (url == kMissingPicture) {
      EXPECT_FALSE(QFile::exists(url));
    } else {
      // ASSERT stops the whole test at the first url that is outside the resource system.
      ASSERT_TRUE(url.startsWith(':')) << url.toStdString();
      EXPECT_TRUE(QFile::exists(url)) << url.toStdString();
      ++own;
    }
  }
  EXPECT_EQ(host_used, host_pictures);
  // More than 20 own pictures shows the sheet still refers to its own resources, not only to host
  // ones.
  EXPECT_GT(own, 20);
  // Written without the slash, as the pages' rules have them.
  EXPECT_TRUE(sheet.contains("url(:icons/set_point.png)"));
  EXPECT_TRUE(sheet.contains("url(:icons/move_target.png)"));
  EXPECT_TRUE(sheet.contains(kMissingPicture));
}

TEST(Resources, TheSheetNamesItsGlyphsAndColours) {
  const QString sheet = sheetText();
  // The search is plain and case-sensitive, so the glyph codes must appear in lower case and the
  // colours in upper case as written here.
  for (const char* text : {"0xe609", "0xe611", "0xe65b", "#F77234", "#FF7400", "#4E5969", "#D8D8D8", "#C9CDD4",
                           "#1D2129", "#3D3D3D", "rgb(255, 203, 150)", "qproperty-icon_normal", "qproperty-icon_press",
                           "qproperty-centerButtons: true", "switch_on.png", "switch_off.png"}) {
    EXPECT_TRUE(sheet.contains(text)) << text;
  }
}

// A page carrying the whole sheet, with widgets the general rules select.
class StyledPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The label and the combo are children of page_, which owns and deletes them.
    page_.resize(400, 300);
    unit_ = new QLabel("mm", &page_);
    combo_ = new ComboBox(&page_);
    combo_->setGeometry(10, 40, 160, 36);
    // Clearing right before the sheet is set leaves only warnings from applying it and from later
    // steps.
    MessageCapture::clear();
    FuncGlobal::setStyleSheet(&page_, kSheet);
    page_.show();
  }

  MessageCapture capture_;
  QWidget page_;
  QLabel* unit_ = nullptr;
  ComboBox* combo_ = nullptr;
};

TEST_F(StyledPage, TheSheetAppliesWithoutAParseWarning) {
  EXPECT_FALSE(page_.styleSheet().isEmpty());
  // Widgets of every kind the rules name, polished under the sheet.
  for (QWidget* w : {static_cast<QWidget*>(new QPushButton("ok", &page_)), static_cast<QWidget*>(new QCheckBox(&page_)),
                     static_cast<QWidget*>(new QComboBox(&page_))}) {
    w->ensurePolished();
  }
  auto* toggle = new QCheckBox(&page_);
  toggle->setObjectName("cbx_save_global");
  toggle->ensurePolished();
  QApplication::processEvents();
  for (const QString& line : MessageCapture::lines(QtWarningMsg)) ADD_FAILURE() << line.toStdString();
}

TEST_F(StyledPage, UnitLabelsInsideAStyledPageOnly) {
  // Setting the qproperty-font property to unit gives the label a 12-pixel font and #3D3D3D text
  // inside the styled page.
  FuncGlobal::setPropertyPlus("qproperty-font", "unit", unit_, false);
  EXPECT_EQ(unit_->font().pixelSize(), 12);
  EXPECT_EQ(unit_->palette().color(QPalette::WindowText), QColor("#3D3D3D"));

  // A label whose parent carries no sheet gets neither the font nor the colour, so the look
  // depends on the styled page.
  QWidget plain;
  auto* outside = new QLabel("mm", &plain);
  FuncGlobal::setPropertyPlus("qproperty-font", "unit", outside, false);
  EXPECT_NE(outside->palette().color(QPalette::WindowText), QColor("#3D3D3D"));
  EXPECT_NE(outside->font().pixelSize(), 12);
}

TEST_F(StyledPage, InvalidComboTurnsOrangeAtOnce) {
  // Each call takes a fresh grab, so the sample shows the current style.
  auto background = [this] { return combo_->grab().toImage().pixelColor(combo_->width() / 3, combo_->height() / 2); };
  const QColor plain = background();
  // The orange shows on the very next grab with no event processing in between, and setting valid
  // brings back the first background.
  FuncGlobal::setPropertyPlus("cbx_valid", "invalid", combo_, false);
  EXPECT_EQ(background(), QColor(255, 203, 150));
  FuncGlobal::setPropertyPlus("cbx_valid", "valid", combo_, false);
  EXPECT_EQ(background(), plain);
}

// Check boxes and radio buttons of a styled page get indicators a finger can hit; the switches
// keep their own pictures' size.
TEST_F(StyledPage, IndicatorsAreFingerSized) {
  auto* box = new QCheckBox("Mode", &page_);
  auto* radio = new QRadioButton("Fast Simulation", &page_);
  auto* toggle = new QCheckBox(&page_);
  // Only the type property tells the switch apart from the plain check box. It is set before the
  // loop below polishes the button.
  toggle->setProperty("type", "switch");
  const struct {
    QAbstractButton* button;
    QStyle::SubElement indicator;
    QSize least;
  } rows[] = {{box, QStyle::SE_CheckBoxIndicator, {36, 36}},
              {radio, QStyle::SE_RadioButtonIndicator, {36, 36}},
              {toggle, QStyle::SE_CheckBoxIndicator, {52, 48}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button->text().toStdString());
    row.button->show();
    row.button->ensurePolished();
    // initFrom copies the button's state and palette into the option. subElementRect then returns
    // the indicator rectangle that the sheet's rules give.
    QStyleOptionButton option;
    option.initFrom(row.button);
    const QRect indicator = row.button->style()->subElementRect(row.indicator, &option, row.button);
    EXPECT_GE(indicator.width(), row.least.width());
    EXPECT_GE(indicator.height(), row.least.height());
  }
}

TEST_F(StyledPage, ToastBackground) {
  ToastForm toast(&page_);
  toast.setTimeout(0);
  toast.resize(300, 40);
  toast.show();
  // Grabbing the page over the toast's rectangle shows the toast as it is composited on the page,
  // corners included. Pixel (10, 20) lies inside the 300 x 40 body.
  const QImage shown = page_.grab(toast.geometry()).toImage();
  EXPECT_EQ(shown.pixelColor(10, 20), QColor("#4E5969"));
  EXPECT_NE(shown.pixelColor(0, 0), QColor("#4E5969"));  // the rounded corner shows the page
}

}  // namespace
