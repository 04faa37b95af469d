// The seam list page inside the program node's view that the kit Host builds, with the real
// skill and layer pages: new seam names, the table's stored order and selection with their undo
// steps, clearing, the preview with its check, the retract distance, and a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <functional>
#include <map>

#include "click.h"
#include "component/frameless_widget.h"
#include "component/toast_form.h"
#include "component/toast_manage.h"
#include "home/exec_form.h"
#include "message_log.h"
#include "page_fixture.h"
#include "pendant_support.h"
#include "skill_fixture.h"
#include "table_driver.h"
#include "tree/wnode_item.h"
#include "tree/witem_icon.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_view.h"

namespace {

using seams_test::PageHost;
using seams_test::seam;
using seams_test::TableDriver;

// Tests the seam list page (HomeForm) inside a program node's view that PageHost builds with the
// real skill and layer pages. TableDriver clicks the seam table as an operator would; stored,
// storedNames and storedFlags read what the node keeps, undoSteps counts the host's undo stack,
// and marks reads the status of each row of the preview tree. Most tests act through clicks, then
// compare what the table shows with what is stored and check that each change adds exactly one
// undo step. Other tests start processes from a data file, change the unit system, or build a view
// without a node.
template <typename W>
W* part(HomeForm* home, const char* name) {
  return home->findChild<W*>(name);
}

// Converts the node's stored names to a QStringList so they compare directly with the table's
// texts.
QStringList namesOf(const std::vector<std::string>& names) {
  QStringList out;
  for (const auto& n : names) out << QString::fromStdString(n);
  return out;
}

// "Name" for a stored seam selected for the run, "-Name" for one that is not.
QStringList stored(PageHost& page) {
  const auto names = page.storedNames();
  const auto flags = page.storedFlags();
  QStringList out;
  for (std::size_t i = 0; i < names.size(); ++i)
    out << ((i < flags.size() && flags[i]) ? "" : "-") + QString::fromStdString(names[i]);
  return out;
}

// Statuses of the preview's rows.
std::vector<WTree::ItemStatus> marks(HomeForm* home) {
  // One status per tree item, in the engine's order; a previewed seam gives three items here, and
  // the failing one marks the third.
  std::vector<WTree::ItemStatus> out;
  for (WeldTreeItem* item : home->preview()->getWeldTreeEngine()->getAllWeldTreeItem())
    out.push_back(item->getStateItem()->getStatus());
  return out;
}

QString clickNewSeam(HomeForm* home) {
  QSignalSpy spy(home, &HomeForm::signal_new_project);
  seams_test::clickOn(part<QPushButton>(home, "pbn_new_seam"));
  // Returns the proposed name from the only signal; any other count comes back as text like "<0
  // signals>", so a mismatch shows in the failure message.
  return spy.count() == 1 ? spy.at(0).at(0).toString() : QString("<%1 signals>").arg(spy.count());
}

TEST(SeamListPage, NewSeamNames) {
  struct Case {
    QStringList existing;
    QString proposed;
  };
  // The expected names fit this rule: the seam count plus one when that number is free, else the
  // lowest free number; so Seam1 and Seam3 give Seam2, Seam2 alone gives Seam1, and A, B give
  // Seam3.
  const std::vector<Case> cases = {
      {{}, "Seam1"}, {{"Seam1", "Seam3"}, "Seam2"}, {{"Seam2"}, "Seam1"}, {{"A", "B"}, "Seam3"},
      {{"Seam1"}, "Seam2"}, {{"Seam1", "Seam2"}, "Seam3"},
  };
  for (const Case& c : cases) {
    PageHost page;
    ASSERT_NE(page.home, nullptr);
    QList<WeldFlowInfo> seams;
    for (const QString& name : c.existing) seams << seam(name);
    page.addSeams(seams);
    const int steps = page.undoSteps();
    EXPECT_EQ(clickNewSeam(page.home), c.proposed) << c.existing.join(",").toStdString();
    // Proposing a name stores nothing and adds no undo step; the seam only exists once it is
    // created from that name.
    EXPECT_EQ(page.node()->getWeldInfos().size(), std::size_t(c.existing.size())) << "nothing stored";
    EXPECT_EQ(page.undoSteps(), steps);
  }
}

// Answers "Naht" for the page's "Seam".
class StemTranslator : public QTranslator {
 public:
  QString translate(const char* context, const char* source, const char*, int) const override {
    // Only the HomeForm text "Seam" is answered; every other lookup gets an empty result and keeps
    // its source text.
    return QByteArray(context) == "HomeForm" && QByteArray(source) == "Seam" ? QString("Naht") : QString();
  }
  // Reports itself non-empty because it loads no file of its own.
  bool isEmpty() const override { return false; }
};

TEST(SeamListPage, NewSeamNameUsesTheTranslatedStem) {
  StemTranslator translator;
  QApplication::installTranslator(&translator);
  PageHost page;
  page.addSeams({seam("Naht2")});
  // The translated stem follows the same numbering: one seam, so 2 is tried, found taken as Naht2,
  // and Naht1 is proposed.
  EXPECT_EQ(clickNewSeam(page.home), "Naht1");
  // An EXPECT failure does not return, so the translator is always removed before later tests run.
  QApplication::removeTranslator(&translator);
}

TEST(SeamListPage, TableActionsAreStoredOneUndoStepEach) {
  PageHost page;
  page.addSeams({seam("A"), seam("B"), seam("C")});
  TableDriver table(page.home->table());
  ASSERT_EQ(table.shown(), QStringList({"A", "B", "C"}));
  struct Action {
    const char* what;
    std::function<void()> act;
    QStringList after;
  };
  // Each action starts from the state the previous one left: C moves up to A, C, B; A deselected;
  // A moved down to C, -A, B; the header box reselects all; deleting row 0 removes C.
  const std::vector<Action> actions = {
      {"C up", [&] { table.click(2, "pbn_up"); }, {"A", "C", "B"}},
      {"A deselected", [&] { table.clickBox(0); }, {"-A", "C", "B"}},
      {"A down", [&] { table.click(0, "pbn_down"); }, {"C", "-A", "B"}},
      {"header box selects all", [&] { table.clickHeaderBox(); }, {"C", "A", "B"}},
      {"C deleted", [&] { table.click(0, "pbn_delete"); }, {"A", "B"}},
  };
  for (const Action& a : actions) {
    const int steps = page.undoSteps();
    a.act();
    QApplication::processEvents();
    EXPECT_EQ(table.shown(), a.after) << a.what;
    EXPECT_EQ(stored(page), a.after) << a.what;
    EXPECT_EQ(page.undoSteps(), steps + 1) << a.what;
    // After each action the up and down buttons must still match the rows, checked by the driver.
    EXPECT_TRUE(table.orderButtonsHold()) << a.what;
  }
  // Deleting a row removes the seam's flow from the node, not just its row.
  EXPECT_EQ(page.node()->getWeldInfos().count("C"), 0u) << "the deleted seam's flow is gone";
}

TEST(SeamListPage, ClearSeamsIsOneUndoStepThatRestoresBoth) {
  PageHost page;
  page.addSeams({seam("A"), seam("B")});
  const int steps = page.undoSteps();
  seams_test::clickOn(part<QPushButton>(page.home, "pbn_clear_seam"));
  // Clearing drops every row, the preview and the stored names in a single undo step.
  EXPECT_EQ(page.undoSteps(), steps + 1);
  EXPECT_EQ(TableDriver(page.home->table()).rows(), 0);
  EXPECT_EQ(page.home->preview()->count(), 0);
  EXPECT_TRUE(page.storedNames().empty());
  ASSERT_TRUE(page.host->undo().undo());
  EXPECT_EQ(namesOf(page.storedNames()), QStringList({"A", "B"}));
  // One undo brings back both the names and their selection flags.
  EXPECT_EQ(page.storedFlags(), std::vector<bool>({true, true}));
}

TEST(SeamListPage, PreviewOfAFailingSeamToastsLogsAndMarks) {
  PageHost page;
  page.addSeams({seam("Good"), seam("Bad", true)});
  frame_test::MessageLog log;
  TableDriver(page.home->table()).clickCell(1, ProjectTable::ProjectNameColumn);
  QApplication::processEvents();
  // Previewing the failing seam logs a warning with the speed-zero text of the fixture.
  EXPECT_TRUE(log.contains(QtWarningMsg, seams_test::kSpeedZero));
  QWidget* main_window = qvariant_cast<QWidget*>(qApp->property("MainWindow"));
  ASSERT_NE(main_window, nullptr);
  bool toasted = false;
  for (ToastForm* toast : main_window->findChildren<ToastForm*>())
    toasted |= toast->getType() == ToastForm::Error && toast->findChild<QLabel*>() != nullptr;
  EXPECT_TRUE(toasted) << "an error toast under the main window";
  EXPECT_EQ(marks(page.home), std::vector<WTree::ItemStatus>({WTree::Normal, WTree::Normal, WTree::Error}));

  log.clear();
  TableDriver(page.home->table()).clickCell(0, ProjectTable::ProjectNameColumn);
  EXPECT_FALSE(log.contains(QtWarningMsg, "Welding Speed"));
  // Previewing the good seam clears both the warning and the Error mark, so marks follow the
  // previewed seam.
  EXPECT_EQ(marks(page.home), std::vector<WTree::ItemStatus>(3, WTree::Normal));
}

// The toast of that text shown over the host's window, or null.
ToastForm* shownToast(const QString& text) {
  const auto* window = qvariant_cast<QWidget*>(qApp->property("MainWindow"));
  // Looks the toast up through the ToastManage singleton by the host window and its text; null
  // when no such toast is shown.
  return telm::pendio::Singleton<ToastManage>::instance()->find(window, text);
}

// A seam's failure is toasted over the seam list only: the toast goes when the operator leaves
// the list (for another page of the pendant, or the seam editor), a refresh while the list is not
// shown raises none, and the unchanged failure is not toasted again on every return.
TEST(SeamListPage, ItsFailureToastStaysOnTheSeamList) {
  PageHost page;
  page.addSeams({seam("Good"), seam("Bad", true)});
  int program = -1;
  int layers = -1;
  for (std::size_t i = 0; i < page.host->pages().size(); ++i) {
    const auto& p = page.host->pages()[i];
    if (p.program) program = static_cast<int>(i);
    // The program page is the one flagged program; the layer page is found by "Multilayer" in its
    // name, and both indices must exist before the loop.
    if (!p.program && p.name.find("Multilayer") != std::string::npos) layers = static_cast<int>(i);
  }
  ASSERT_GE(program, 0);
  ASSERT_GE(layers, 0);
  const struct {
    const char* name;
    std::function<void()> leave;
    std::function<void()> back;
  } rows[] = {
      {"the layer page", [&] { page.host->showPage(layers); }, [&] { page.host->showPage(program); }},
      {"the seam editor",
       [&] {
         page.view->onEditProject("Good");
         // Leaving for the seam editor and coming back both call updateUi, the path taken when the
         // node is shown again.
         page.view->updateUi();  // as when the node is shown again with its editor open
       },
       [&] {
         page.view->onProjectEditDone(false, "Good", WeldFlowInfo{});
         page.view->updateUi();
       }},
  };
  TableDriver(page.home->table()).clickCell(1, ProjectTable::ProjectNameColumn);
  QApplication::processEvents();
  // The failure is toasted once, on the first preview, before the leave-and-return rounds start.
  ASSERT_NE(shownToast(seams_test::kSpeedZero), nullptr);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.leave();
    QApplication::processEvents();
    EXPECT_EQ(shownToast(seams_test::kSpeedZero), nullptr) << "no seam-list toast over another page";
    row.back();
    QApplication::processEvents();
    ASSERT_TRUE(page.home->isVisible());
    EXPECT_EQ(shownToast(seams_test::kSpeedZero), nullptr) << "the unchanged failure is not toasted again";
    // Leaving and coming back keeps the Error mark on the third row even though no toast is shown
    // again.
    EXPECT_EQ(marks(page.home), std::vector<WTree::ItemStatus>({WTree::Normal, WTree::Normal, WTree::Error}));
  }

  // Another seam previewed, then the failing one again: the operator asked for it, and is told.
  TableDriver(page.home->table()).clickCell(0, ProjectTable::ProjectNameColumn);
  TableDriver(page.home->table()).clickCell(1, ProjectTable::ProjectNameColumn);
  QApplication::processEvents();
  EXPECT_NE(shownToast(seams_test::kSpeedZero), nullptr);
}

// The preview shows every row whole, from the node to the end of its parameter column, without
// sideways scrolling, and no smaller than a welder can still read on the pendant.
TEST(SeamListPage, PreviewShowsItsRowsWhole) {
  PageHost page;
  WeldFlowInfo tall = seam("Tall");
  // The tall seam has 30 nodes, copies of its second node, so its preview is much longer than the
  // short one's.
  tall.nodes.resize(30, tall.nodes[1]);
  page.addSeams({seam("Short"), tall});
  WeldTreeView* preview = page.home->preview();
  for (const int row : {0, 1}) {
    SCOPED_TRACE(row);
    TableDriver(page.home->table()).clickCell(row, ProjectTable::ProjectNameColumn);
    QApplication::processEvents();
    ASSERT_GT(preview->count(), 0);
    // Equal maximum and minimum of the horizontal scroll bar means nothing scrolls sideways.
    EXPECT_EQ(preview->horizontalScrollBar()->maximum(), preview->horizontalScrollBar()->minimum());
    for (WeldTreeItem* item : preview->getWeldTreeEngine()->getAllWeldTreeItem()) {
      const QRectF place = preview->viewportTransform().mapRect(item->sceneBoundingRect());
      EXPECT_GE(place.left(), 0);
      // Each item's scene rectangle, mapped into viewport coordinates, must lie between 0 and the
      // viewport's width.
      EXPECT_LE(place.right(), preview->viewport()->width());
    }
    // The view's horizontal scale may shrink the tree to fit, but not below 0.75.
    EXPECT_GE(preview->transform().m11(), 0.75);
  }
}

// Seams named alike must not look alike: on the pendant's page, in a list long enough to scroll, a
// name takes two lines of its row, so that one of up to 36 characters shows whole, and names that
// differ only in the middle read differently; a longer one keeps both ends, cut in the middle of
// its second line.
TEST(SeamListPage, NamesAlikeAreToldApart) {
  const QStringList whole = {"Bracket_left", "Frame long seam 48 rear", "Bracket_left_upper_inner_2",
                             "Bracket_left_lower_inner_2", "Bracket_right_upper_inner_2",
                             "Frame long seam 48 rear, upper inner"};
  const QStringList alike = {"Frame long seam 48 rear left upper inner", "Frame long seam 48 rear left lower inner"};
  const QString longest = "Frame long seam 48 rear, second side of the gusset plate";
  PageHost page;
  QList<WeldFlowInfo> seams;
  for (const QString& name : whole + alike + QStringList{longest}) seams << seam(name);
  // Eight more seams make the list long enough to need its vertical scroll bar, which is asserted
  // next.
  for (int i = 0; i < 8; ++i) seams << seam(QString("Seam%1").arg(i));
  page.addSeams(seams);
  const QTableWidget* table = page.home->table()->tableWidget();
  ASSERT_TRUE(table->verticalScrollBar()->isVisible()) << "the list scrolls";
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row) {
    const QString name = table->item(row, ProjectTable::ProjectNameColumn)->text();
    const QString text = telm::test::shownCellText(table, row, ProjectTable::ProjectNameColumn);
    SCOPED_TRACE(name.toStdString() + " shows " + text.toStdString());
    texts << text;
    // A shown name takes at most two lines.
    EXPECT_LE(text.count('\n'), 1);
    if (whole.contains(name)) {
      EXPECT_FALSE(text.contains(QChar(0x2026)));
      // A whole name shows either split inside a word, read back by dropping the line break, or
      // split at a space, read back by putting the space back.
      EXPECT_TRUE(QString(text).replace('\n', "") == name || QString(text).replace('\n', " ") == name);
    } else if (name == longest) {
      // The longest name keeps its start and its end and is cut with the ellipsis character
      // U+2026.
      EXPECT_TRUE(text.startsWith("Frame long") && text.endsWith("plate") && text.contains(QChar(0x2026)));
    }
  }
  // removeDuplicates returns how many texts it removed, so 0 means every row reads differently.
  EXPECT_EQ(texts.removeDuplicates(), 0) << texts.join(" | ").toStdString();
}

TEST(SeamListPage, WithoutTheLayerPageNoCheckRuns) {
  PageHost page({}, false);
  page.addSeams({seam("Bad", true)});
  frame_test::MessageLog log;
  TableDriver(page.home->table()).clickCell(0, ProjectTable::ProjectNameColumn);
  // The failing seam is still previewed with its three rows, yet no warning is logged and no row
  // is marked.
  EXPECT_EQ(page.home->preview()->count(), 3) << "previewed";
  EXPECT_FALSE(log.contains(QtWarningMsg, "Welding Speed"));
  EXPECT_TRUE(TableDriver(page.home->table()).marked().isEmpty());
}

TEST(SeamListPage, UpdateUiPreviewsTheFirstSeamAndMarksFailingOnes) {
  PageHost page;
  page.addSeams({seam("Bad", true), seam("bad"), seam("Good")});
  // Called with the node's own names and selections, as when the page is shown again.
  page.home->updateUi(page.node()->getAllProjectNamesAndSelections());
  TableDriver table(page.home->table());
  EXPECT_EQ(table.widget()->currentRow(), 0) << "the first row selected";
  EXPECT_EQ(page.home->preview()->getWeldTreeEngine()->projectName(), "Bad");
  // Only "Bad" was made failing; "bad" is a different, good seam, so marks compare names with
  // case.
  EXPECT_EQ(table.marked(), QStringList({"Bad"})) << "names differing in case are not marked";
}

class Retract : public ::testing::Test {
 protected:
  QLineEdit* field() { return part<QLineEdit>(page.home, "led_retract_dst"); }
  // Types through the host's on-screen keyboard and returns whether the keyboard accepted the
  // text.
  bool type(const char* text) { return page.host->keyboard().enter(field(), text); }
  void reshow() {
    page.view->hide();
    // Hiding and showing the view again makes the page take up a changed unit system.
    page.view->show();
    QApplication::processEvents();
  }
  PageHost page;
};

TEST_F(Retract, DistanceInMetresFromEitherUnit) {
  ASSERT_TRUE(type("50"));
  EXPECT_DOUBLE_EQ(page.home->getRetractDistance(), 0.05);
  page.host->setUnitType(telm::pendio::IMPERIAL);
  reshow();
  ASSERT_TRUE(type("2"));
  // 50 mm read as 0.05 m; in imperial, 2 in is 2 × 0.0254 = 0.0508 m.
  EXPECT_DOUBLE_EQ(page.home->getRetractDistance(), 0.0508);
}

TEST_F(Retract, KeyboardRefusesMoreThan100Millimetres) {
  EXPECT_FALSE(type("150"));
  EXPECT_TRUE(type("100"));
  page.host->setUnitType(telm::pendio::IMPERIAL);
  EXPECT_FALSE(type("4")) << "the range follows the unit at each check";
  // In imperial, 4 in is 101.6 mm and is refused, 3.9 in is 99.06 mm and is accepted, so the 100
  // mm limit is converted at each check.
  EXPECT_TRUE(type("3.9"));
}

TEST_F(Retract, EnableRetractLeavesTheSwitchOffWithZero) {
  // The first call comes while the switch is off; the click then opens it and shows the input.
  page.home->enableRetract(true);
  auto* box = part<QCheckBox>(page.home, "cbx_enable_retract");
  seams_test::clickOn(box);
  ASSERT_TRUE(page.home->isRetractOpen());
  EXPECT_TRUE(part<QWidget>(page.home, "wd_input_retract")->isVisible());
  ASSERT_TRUE(type("30"));
  // A second call while the switch is on turns it off, clears the field to 0 and hides the input,
  // and the box stays enabled for the operator.
  page.home->enableRetract(true);
  EXPECT_FALSE(page.home->isRetractOpen());
  EXPECT_TRUE(box->isEnabled());
  EXPECT_EQ(field()->text(), "0");
  EXPECT_FALSE(part<QWidget>(page.home, "wd_input_retract")->isVisible());
  EXPECT_EQ(page.home->getRetractDistance(), 0.0);
}

TEST_F(Retract, KeptInMetresAcrossAUnitChange) {
  ASSERT_TRUE(type("50"));
  page.host->setUnitType(telm::pendio::IMPERIAL);
  reshow();
  EXPECT_EQ(part<QLabel>(page.home, "lb_retract_unit")->text(), "in");
  // 50 mm shown as 50 / 25.4 = 1.9685 in, while the distance itself stays 0.05 m.
  EXPECT_EQ(field()->text(), "1.9685");
  EXPECT_DOUBLE_EQ(page.home->getRetractDistance(), 0.05);
  page.host->setUnitType(telm::pendio::METRIC);
  reshow();
  EXPECT_EQ(part<QLabel>(page.home, "lb_retract_unit")->text(), "mm");
  // Back in metric the field shows 50 again, not a value rounded through inches.
  EXPECT_EQ(field()->text(), "50");
}

TEST_F(Retract, TextFromAHardwareKeyboardIsCheckedToo) {
  // Text typed past the on-screen keyboard is checked when read: not a number, negative, far too
  // large or infinite reads 0 with a warning.
  for (const char* text : {"nan", "-5", "1e9", "inf"}) {
    field()->clear();
    QTest::keyClicks(field(), text);
    frame_test::MessageLog log;
    EXPECT_EQ(page.home->getRetractDistance(), 0.0) << text;
    EXPECT_TRUE(log.contains(QtWarningMsg, "no back-off")) << text;
  }
  field()->clear();
  QTest::keyClicks(field(), "abc");
  // Text that is no number at all also reads 0.
  EXPECT_EQ(page.home->getRetractDistance(), 0.0) << "no number reads 0";
}

TEST(SeamListPage, ADamagedSeamIsMarkedAndKeepsItsName) {
  QTemporaryDir dir;
  telm::pendio::host::HostOptions options;
  options.dataFile = dir.filePath("data.json").toStdString();
  seams_test::writeSeamsFile(dir.filePath("data.json"), {{"Seam1", seams_test::seamJson(seam("Seam1")), true},
                                                         {"Seam2", R"(["no seam"])", true}});
  PageHost page(options);
  TableDriver table(page.home->table());
  EXPECT_EQ(table.shown(), QStringList({"Seam1", "Seam2"}));
  EXPECT_EQ(table.marked(), QStringList({"Seam2"}));
  // The damaged seam still counts as taken: two seams, so 3 is tried and proposed.
  EXPECT_EQ(clickNewSeam(page.home), "Seam3") << "the damaged seam's name is taken";
}

TEST(SeamListPage, RestartShowsTheSameRowsFlagsAndMarks) {
  QTemporaryDir dir;
  telm::pendio::host::HostOptions options;
  options.dataFile = dir.filePath("data.json").toStdString();
  {
    PageHost page(options);
    page.addSeams({seam("A"), seam("Bad", true), seam("C"), seam("D")});
    TableDriver table(page.home->table());
    // Row 2 is C; moving it up gives A, C, Bad, D; unticking row 0 deselects A; row 3 is then D.
    table.click(2, "pbn_up");      // A, C, Bad, D
    table.clickBox(0);             // -A
    table.click(3, "pbn_delete");  // D gone
    ASSERT_EQ(table.shown(), QStringList({"-A", "C", "Bad"}));
  }
  // A second host over the same data file stands for a restart; its program must be loaded, not
  // created new.
  PageHost page(options);
  ASSERT_EQ(page.programPage().programCreations.at(0), telm::pendio::LOAD);
  TableDriver table(page.home->table());
  EXPECT_EQ(table.shown(), QStringList({"-A", "C", "Bad"}));
  EXPECT_EQ(table.marked(), QStringList({"Bad"}));
  // Not every seam is selected, so the header box comes back unticked.
  EXPECT_FALSE(table.headerBox()->isChecked());

  QTemporaryDir fresh;
  options.dataFile = fresh.filePath("data.json").toStdString();
  PageHost empty(options);
  EXPECT_EQ(empty.programPage().programCreations.at(0), telm::pendio::NEW);
  EXPECT_EQ(TableDriver(empty.home->table()).rows(), 0);
  // A data file that does not exist yet gives a new program with no rows and a ticked header box.
  EXPECT_TRUE(TableDriver(empty.home->table()).headerBox()->isChecked());
}

}  // namespace

namespace {

TEST(SeamListPage, RunConfirmationOverTheHostWindow) {
  PageHost page;
  ExecForm* form = page.view->getExecForm();
  ASSERT_NE(form, nullptr);
  QWidget* main_window = page.host->pageArea();
  // The form's container hangs under the host's page area, so its mask covers the whole window
  // rather than the view.
  EXPECT_EQ(form->container()->parentWidget(), main_window) << "the main window's, not the view's";
  EXPECT_FALSE(form->isVisible());
  QDir().mkpath(SEAMS_SCREENSHOT_DIR);
  qApp->setStyleSheet("/* the pendant's own sheet */");  // the container draws its mask under one
  for (const auto& [mode, file] : {std::make_pair(1001, "run_confirmation_sim.png"),
                                   std::make_pair(1002, "run_confirmation_weld.png")}) {
    // Only the last argument is varied: 1002 must give open mode and 1001 close mode, as the next
    // check states.
    page.view->onPopup(0, 0, "", "", mode);
    QApplication::processEvents();
    ASSERT_TRUE(form->isVisible()) << mode;
    EXPECT_EQ(form->getMode(), mode == 1002 ? ExecForm::eWelderOpen : ExecForm::eWelderClose);
    EXPECT_EQ(form->container()->size(), main_window->size());
    QPixmap picture = main_window->grab();
    {
      QPainter painter(&picture);
      painter.drawPixmap(0, 0, form->container()->grab());
    }
    // Each mode's picture is the page area's grab with the container painted over it at the
    // origin.
    EXPECT_TRUE(picture.save(QString(SEAMS_SCREENSHOT_DIR) + "/" + file));
    seams_test::clickOn(form->findChild<QPushButton*>(mode == 1002 ? "pbn_confirm" : "pbn_cancel"));
    EXPECT_FALSE(form->isVisible()) << "the view closes the form on the answer";
    // Confirm in open mode answers 1 and cancel in close mode answers 0; either press closes the
    // form.
    EXPECT_EQ(form->getResult(), mode == 1002 ? 1 : 0);
  }
  qApp->setStyleSheet(QString());
}

// A view that shows no welding node: the page's actions do nothing.
TEST(SeamListPage, WithoutANodeTheActionsDoNothing) {
  QWidget parent;
  new QVBoxLayout(&parent);
  WeldModelPtr model = skill_test::makeWeldModel();
  // The view is built with no node, only a model, so page actions have nothing to store into.
  auto* view = new WeldingProgramNodeView(nullptr, model);
  view->buildUi(&parent, nullptr);
  HomeForm* home = view->getHomeForm();
  ASSERT_NE(home, nullptr);
  QSignalSpy created(home, &HomeForm::signal_new_project);
  seams_test::clickOn(part<QPushButton>(home, "pbn_new_seam"));
  seams_test::clickOn(part<QPushButton>(home, "pbn_clear_seam"));
  home->onViewProject("Seam1");
  home->updateUi({{true, "Seam1"}});
  // Neither button nor a direct preview reaches anything: no new-seam signal and an empty preview.
  EXPECT_EQ(created.count(), 0);
  EXPECT_EQ(home->preview()->count(), 0);
  TableDriver table(home->table());
  ASSERT_EQ(table.rows(), 1);
  table.clickBox(0);  // reported to no node
  // The table still takes the row from updateUi and toggles its box, though no node hears about
  // it.
  EXPECT_EQ(table.shown(), QStringList({"-Seam1"}));
}

}  // namespace
