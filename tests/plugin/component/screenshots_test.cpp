// Pictures of a toast of each kind and of a styled form, written for people to look at
// (TELM_SCREENSHOT_DIR, or screenshots/ beside the test); each must show more than one colour.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

#include "component/combo_box.h"
#include "component/toast_form.h"
#include "global/func_global.h"
#include "host_icons.h"

namespace {

// Writes pictures of toasts and a styled form to a directory for people to look at, and checks
// that each holds at least three colours. screenshotDir takes TELM_SCREENSHOT_DIR when it is set
// and the build's default otherwise, creating the directory on every call. save writes the image
// there and then runs the colour check even if the write failed. Host icons are registered once
// for the suite, before any test builds a widget.
QString screenshotDir() {
  const QString dir = qEnvironmentVariableIsSet("TELM_SCREENSHOT_DIR") ? qEnvironmentVariable("TELM_SCREENSHOT_DIR")
                                                                      : QStringLiteral(TELM_SCREENSHOT_DEFAULT_DIR);
  QDir().mkpath(dir);
  return dir;
}

void expectNotFlat(const QImage& image, const QString& name) {
  std::set<QRgb> colours;
  // Samples every second pixel in both directions and stops once three distinct colours are found,
  // so large images are not scanned to the end.
  for (int y = 0; y < image.height() && colours.size() < 3; y += 2) {
    for (int x = 0; x < image.width() && colours.size() < 3; x += 2) colours.insert(image.pixel(x, y));
  }
  // The bar is three colours, not two, so an image with only a background and one other colour
  // still fails.
  EXPECT_GE(colours.size(), 3u) << name.toStdString();
}

void save(const QImage& image, const QString& name) {
  const QString path = QDir(screenshotDir()).filePath(name);
  EXPECT_TRUE(image.save(path)) << path.toStdString();
  expectNotFlat(image, name);
}

class Screenshots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registerHostIcons(); }
};

TEST_F(Screenshots, ToastOfEachKind) {
  const struct {
    ToastForm::Type type;
    const char* name;
    const char* text;
  } kinds[] = {{ToastForm::NoIcon, "none", "Layer layout copied"},
               {ToastForm::Information, "information", "Skill \"Fillet 6 mm\" loaded"},
               {ToastForm::Warning, "warning", "Wire feed speed is above the power source limit"},
               {ToastForm::Error, "error", "焊接服务未响应 (welding service not answering)"},
               {ToastForm::Successed, "success", "Skill saved"}};
  // Holds the raw pixel bytes of each icon label's grab. The four kinds with pictures must give
  // four distinct byte arrays.
  QSet<QByteArray> pictures;  // each kind shows its own picture
  for (const auto& kind : kinds) {
    QWidget page;
    page.setStyleSheet("QWidget#page { background: #F2F3F5; }");
    page.setObjectName("page");
    page.resize(560, 100);
    page.show();
    ToastForm toast(&page);
    toast.setTimeout(0);
    toast.setType(kind.type);
    toast.setText(kind.text);
    toast.show();
    // processEvents lets layout and painting settle before the grab.
    QApplication::processEvents();
    save(page.grab().toImage(), QString("toast_%1.png").arg(kind.name));
    // The kind's picture is painted into the icon label (not for NoIcon).
    auto* icon = toast.findChild<QLabel*>("lbl_icon");
    ASSERT_NE(icon, nullptr);
    if (kind.type != ToastForm::NoIcon) {
      const QImage picture = icon->grab().toImage();
      // Pixel (10, 10) of the icon label must differ from #4E5969, the colour the toast background
      // test expects, so a picture is painted there.
      EXPECT_NE(picture.pixel(10, 10), QColor("#4E5969").rgb()) << kind.name;
      pictures.insert(QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));
    }
  }
  EXPECT_EQ(pictures.size(), 4);
}

// A notice too long for one line over the pendant's page area (1080 wide, beside a page list of 200).
TEST_F(Screenshots, WrappedNoticeOverItsPage) {
  QWidget window;
  window.setObjectName("window");
  window.setStyleSheet("QWidget#window { background: #4E5969; } QWidget#page { background: #F2F3F5; }");
  window.resize(1280, 200);
  auto* page = new QWidget(&window);
  page->setObjectName("page");
  page->setGeometry(200, 0, 1080, 200);
  window.show();
  // showTip makes the toast itself, with window as its parent, so the loop below finds and deletes
  // every ToastForm child.
  ToastForm::showTip(ToastForm::Warning,
                     "The stored seams could not be read as a whole. Their text is kept unchanged beside the "
                     "program; seams that could not be read are marked and cannot run.",
                     0, &window, page);
  QApplication::processEvents();
  save(window.grab().toImage(), "toast_wrapped.png");
  for (ToastForm* toast : window.findChildren<ToastForm*>()) delete toast;
}

TEST_F(Screenshots, StyledForm) {
  QWidget form;
  form.setObjectName("form");
  form.resize(640, 420);
  auto* grid = new QGridLayout(&form);
  int row = 0;
  // Adds a caption in column 0 of the current row. Callers advance row when they add the last
  // widget of that row.
  auto caption = [&](const QString& text) {
    auto* label = new QLabel(text, &form);
    FuncGlobal::setPropertyPlus("qproperty-font", "description", label, false);
    grid->addWidget(label, row, 0);
    return label;
  };

  caption("Wire feed speed");
  auto* value = new QLabel("8.50", &form);
  auto* unit = new QLabel("m/min", &form);
  FuncGlobal::setPropertyPlus("qproperty-font", "unit", unit, false);
  grid->addWidget(value, row, 1);
  grid->addWidget(unit, row++, 2);

  caption("Weave pattern (invalid)");
  auto* combo = new ComboBox(&form);
  combo->addItems({"Triangle", "Sine", "Circle"});
  FuncGlobal::setPropertyPlus("cbx_valid", "invalid", combo, false);
  grid->addWidget(combo, row++, 1, 1, 2);

  caption("Buttons");
  auto* gray = new QPushButton("Calibrate", &form);
  FuncGlobal::setPropertyPlus("qproperty", "pbn_welding_bg_gray", gray, false);
  auto* ok = new QPushButton("Arc on", &form);
  FuncGlobal::setPropertyPlus("state", "ok", ok, false);
  auto* ng = new QPushButton("Arc off", &form);
  FuncGlobal::setPropertyPlus("state", "ng", ng, false);
  grid->addWidget(gray, row, 1);
  grid->addWidget(ok, row, 2);
  grid->addWidget(ng, row++, 3);

  caption("Save as global");
  auto* on = new QCheckBox(&form);
  on->setObjectName("cbx_save_global");
  on->setChecked(true);
  auto* off = new QCheckBox(&form);
  off->setObjectName("chk_run_mode");
  grid->addWidget(on, row, 1);
  grid->addWidget(off, row++, 2);

  caption("Jog pictures");
  const char* pictures[] = {"jog_wire_feed_normal", "jog_wire_retract_normal", "manual_spot_welding_normal",
                            "jog_gas_purge_normal", "fault_reset_normal"};
  auto* strip = new QWidget(&form);
  auto* strip_layout = new QHBoxLayout(strip);
  for (const char* name : pictures) {
    auto* picture = new QLabel(strip);
    picture->setPixmap(QPixmap(QString(":/icons/%1.png").arg(name)));
    // Each jog picture must load from the resources. A null pixmap means that name is not in the
    // set.
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << name;
    strip_layout->addWidget(picture);
  }
  grid->addWidget(strip, row++, 1, 1, 3);

  // The sheet is applied once all children exist. The white form rule is appended to the sheet
  // text instead of replacing it.
  FuncGlobal::setStyleSheet(&form, ":/style.qss");
  form.setStyleSheet(form.styleSheet() + "\nQWidget#form { background: #FFFFFF; }");
  form.show();
  QApplication::processEvents();
  save(form.grab().toImage(), "styled_form.png");
}

}  // namespace
