// The welding program node's contribution on the pendant host engine: stored seams, their
// order and selection, undo steps, restart, completeness, and the node links of the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <nlohmann/json.hpp>

#include "component/toast_form.h"

#include "common/metatype/weld_flow_json.h"
#include "message_log.h"
#include "node_cell.h"

namespace {

using node_test::badSeam;
using node_test::Cell;
using node_test::goodSeam;
using Contribution = WeldingProgramNodeContribution;

// Returns "<unset>" for a missing key, so an empty stored text can be told apart from no text.
std::string stored(Cell& cell, const char* key) { return cell.data()->get(key, std::string("<unset>")); }
// Uses {"<unset>"} as the default, so an empty result means the list is stored but empty.
std::vector<std::string> names(Cell& cell) { return cell.data()->get("project_names", std::vector<std::string>{"<unset>"}); }
std::vector<bool> flags(Cell& cell) { return cell.data()->get("project_selected", std::vector<bool>{}); }

ProjectDataList list(std::initializer_list<ProjectData> entries) { return ProjectDataList(entries); }

// A new node writes an empty "projects" text, an empty name list, a selection list, run mode "Sim"
// and no "flag", without recording an undo step. After a restart the node loads with the same
// order and flags, the same text and still no steps.
TEST(ProgramNodeContribution, NewNodeWritesDefaultsAndALoadedNodeWritesNothing) {
  Cell cell;
  EXPECT_EQ(cell.page().creation, telm::pendio::NEW);
  EXPECT_EQ(stored(cell, "projects"), "");
  EXPECT_EQ(names(cell), std::vector<std::string>{});
  EXPECT_TRUE(cell.data()->isSet("project_selected"));
  EXPECT_EQ(stored(cell, "run_mode"), "Sim");
  EXPECT_FALSE(cell.data()->isSet("flag"));
  EXPECT_FALSE(cell.node()->isDefined());
  EXPECT_TRUE(cell.steps().empty());

  cell.node()->addNewProject(goodSeam("A"));
  cell.node()->addNewProject(goodSeam("B"));
  cell.node()->setProjectNamesAndSelections(list({{false, "B"}, {true, "A"}}));
  const std::string text = stored(cell, "projects");
  cell.restart();

  EXPECT_EQ(cell.page().creation, telm::pendio::LOAD);
  EXPECT_EQ(cell.node()->getAllProjectNamesAndSelections(), list({{false, "B"}, {true, "A"}}));
  EXPECT_EQ(cell.node()->getWeldInfos().size(), 2u);
  EXPECT_EQ(stored(cell, "projects"), text);
  EXPECT_TRUE(cell.steps().empty());
  EXPECT_FALSE(cell.data()->isSet("flag"));
}

// Keys are stored in byte order, so "A" (0x41) comes before "b" (0x62), while the name list keeps
// insertion order "b","A". Each add records one "set_projects" step, and undoing the last step
// leaves only "b".
TEST(ProgramNodeContribution, StoresCompactJsonInNameOrderWithOneStepPerChange) {
  Cell cell;
  WeldFlowInfo empty;
  empty.name = "b";
  cell.node()->addNewProject(empty);
  empty.name = "A";
  cell.node()->addNewProject(empty);
  nlohmann::json flow = empty;
  const std::string a = flow.dump();
  flow["name"] = "b";
  EXPECT_EQ(stored(cell, "projects"), "{\"A\":" + a + ",\"b\":" + flow.dump() + "}");
  EXPECT_EQ(stored(cell, "projects").find_first_of(" \n"), std::string::npos);
  EXPECT_EQ(names(cell), (std::vector<std::string>{"b", "A"}));
  EXPECT_EQ(flags(cell), (std::vector<bool>{true, true}));
  EXPECT_EQ(cell.steps(), (std::vector<std::string>{"set_projects", "set_projects"}));

  ASSERT_TRUE(cell.host().undo().undo());
  EXPECT_EQ(names(cell), std::vector<std::string>{"b"});
  cell.node()->deleteProjects({"b", "A"});
  EXPECT_EQ(stored(cell, "projects"), "{}");
}

// Example, second row: with A unselected and B selected, adding a new A keeps A first and
// unselected. The seam under A is still replaced, as shown by the bad seam's skill name.
TEST(ProgramNodeContribution, ReplacesInPlaceOrAppendsSelected) {
  struct Row {
    const char* name;
    ProjectDataList before;
    std::string added;
    ProjectDataList after;
  };
  const std::vector<Row> rows = {
      {"new name appended, selected", list({{false, "A"}}), "B", list({{false, "A"}, {true, "B"}})},
      {"existing name keeps place and flag", list({{false, "A"}, {true, "B"}}), "A", list({{false, "A"}, {true, "B"}})},
      {"listed name without a seam keeps its row", list({{false, "A"}, {false, "X"}}), "X",
       list({{false, "A"}, {false, "X"}})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Cell cell;
    auto node = cell.node();
    for (const auto& entry : row.before) node->addNewProject(goodSeam(entry.second.toStdString()));
    node->setProjectNamesAndSelections(row.before);
    WeldFlowInfo replacement = badSeam(row.added);
    node->addNewProject(replacement);
    EXPECT_EQ(node->getAllProjectNamesAndSelections(), row.after);
    EXPECT_EQ(node->getWeldInfos().at(QString::fromStdString(row.added)).nodes[0].skill_param_ptr->name,
              "No Such Skill");
  }
}

TEST(ProgramNodeContribution, DeletionAndFewerNames) {
  Cell cell;
  auto node = cell.node();
  for (const char* name : {"A", "B", "C"}) node->addNewProject(goodSeam(name));
  const auto before = cell.steps().size();

  // Deleting only an unknown name still records a step but keeps all three seams.
  node->deleteProjects({"Nope"});
  EXPECT_EQ(cell.steps().size(), before + 1);
  EXPECT_EQ(cell.steps().back(), "set_projects");
  EXPECT_EQ(node->getWeldInfos().size(), 3u);

  node->deleteProjects({"B", "Nope"});
  EXPECT_EQ(node->getAllProjectNamesAndSelections(), list({{true, "A"}, {true, "C"}}));
  EXPECT_EQ(node->getWeldInfos().count("B"), 0u);

  // Fewer names drop their seams; a name without a seam stays listed.
  node->setProjectNamesAndSelections(list({{false, "C"}, {true, "Ghost"}}));
  EXPECT_EQ(node->getWeldInfos().size(), 1u);
  EXPECT_EQ(node->getWeldInfos().count("C"), 1u);
  EXPECT_EQ(names(cell), (std::vector<std::string>{"C", "Ghost"}));
  EXPECT_EQ(flags(cell), (std::vector<bool>{false, true}));
  // A selected name without a readable seam is never complete.
  EXPECT_FALSE(node->isDefined());
}

TEST(ProgramNodeContribution, UpdateOperationsWriteOnlyWhenANodeChanged) {
  Cell cell;
  auto node = cell.node();
  WeldFlowInfo seam = goodSeam("A");
  // The stale uuid is put on the seam so that the first update has something to change.
  seam.nodes[0].skill_param_ptr->uuid = "stale";  // an own skill never keeps a library uuid
  node->addNewProject(seam);
  const auto steps = cell.steps().size();

  // The first update clears the uuid, records one step and sets "flag".
  node->updateSkillParams(QString());
  EXPECT_EQ(cell.steps().size(), steps + 1);
  EXPECT_TRUE(cell.data()->get("flag", false));
  EXPECT_EQ(node->getWeldInfos().at("A").nodes[0].skill_param_ptr->uuid, "");

  // Repeating all three updates on already linked seams records no further step.
  for (int i = 0; i < 2; ++i) {
    node->updateSkillParams(QString());
    node->updateMpParams(QString());
    node->updateCfgParams(QString());
  }
  EXPECT_EQ(cell.steps().size(), steps + 1);
  EXPECT_TRUE(cell.data()->get("flag", false));
}

TEST(ProgramNodeContribution, RunModeTexts) {
  // Matching is exact and case-sensitive, and any unknown text, including the empty one, gives
  // Common.
  const std::vector<std::pair<std::string, Contribution::RunMode>> rows = {
      {"Common", Contribution::RunMode_Common},  {"Sim", Contribution::RunMode_Sim},
      {"Sim and No Weave", Contribution::RunMode_Sim_NoWeave}, {"sim", Contribution::RunMode_Common},
      {"SIM AND NO WEAVE", Contribution::RunMode_Common},      {"Weld", Contribution::RunMode_Common},
      {"", Contribution::RunMode_Common},
  };
  Cell cell;
  for (const auto& [text, mode] : rows) {
    SCOPED_TRACE(text);
    cell.data()->set("run_mode", text);
    EXPECT_EQ(cell.node()->getWelderState(), mode);
    EXPECT_EQ(Contribution::from_string(text), mode);
  }
  // An out-of-range mode value converts to "Common".
  EXPECT_EQ(Contribution::to_string(static_cast<Contribution::RunMode>(7)), "Common");
  cell.data()->remove("run_mode");
  // A missing "run_mode" key reads as Sim, unlike an unknown text, which reads as Common.
  EXPECT_EQ(cell.node()->getWelderState(), Contribution::RunMode_Sim);

  cell.node()->setWelderState(Contribution::RunMode_Sim_NoWeave);
  EXPECT_EQ(stored(cell, "run_mode"), "Sim and No Weave");
  EXPECT_EQ(cell.steps().back(), "set_welder_runmode");
}

TEST(ProgramNodeContribution, IsDefinedRows) {
  struct Row {
    const char* name;
    std::function<void(Cell&)> setup;
    bool defined;
    const char* warning;  // the first failing check, or none
  };
  // drop adds good seam A and then clears one installation pointer in the shared model, so only
  // that pointer can make the node incomplete.
  auto drop = [](auto setter) {
    return [setter](Cell& cell) {
      cell.node()->addNewProject(goodSeam("A"));
      setter(*cell.model());
    };
  };
  const std::vector<Row> rows = {
      {"one good seam", [](Cell& c) { c.node()->addNewProject(goodSeam("A")); }, true, nullptr},
      {"none selected",
       [](Cell& c) {
         c.node()->addNewProject(badSeam("A"));
         c.node()->setProjectNamesAndSelections(list({{false, "A"}}));
       },
       false, nullptr},
      {"skill page missing", drop([](WeldModel& m) { m.setInsNodeSkillPtr(nullptr); }), false, nullptr},
      {"layer page missing", drop([](WeldModel& m) { m.setInsNodeMpPtr(nullptr); }), false, nullptr},
      {"laser page missing", drop([](WeldModel& m) { m.setInsNodeLaserPtr(nullptr); }), false, nullptr},
      {"machine page missing", drop([](WeldModel& m) { m.setInsNodeWeldMachinePtr(nullptr); }), false, nullptr},
      {"first failure in name order",
       [](Cell& c) {
         c.node()->addNewProject(badSeam("C"));
         // An empty flow named B sorts before C, so the checks in name order reach B first and log
         // "There are no valid nodes" for it.
         WeldFlowInfo empty;
         empty.name = "B";
         c.node()->addNewProject(empty);
         c.node()->addNewProject(goodSeam("A"));
       },
       false, "There are no valid nodes"},
      {"an unselected failing seam does not count",
       [](Cell& c) {
         c.node()->addNewProject(badSeam("B"));
         c.node()->addNewProject(goodSeam("A"));
         c.node()->setProjectNamesAndSelections(list({{false, "B"}, {true, "A"}}));
       },
       true, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Cell cell;
    row.setup(cell);
    // The log is opened after setup, so only messages from isDefined are matched.
    frame_test::MessageLog log;
    EXPECT_EQ(cell.node()->isDefined(), row.defined);
    if (row.warning) {
      const auto lines = log.matching(QtWarningMsg, "isDefined");
      ASSERT_EQ(lines.size(), 1u);
      // The warning line must end in " [error] -> " followed by the expected text.
      EXPECT_TRUE(lines[0].endsWith(QString(" [error] -> ") + row.warning)) << lines[0].toStdString();
    }
  }
}

// Three stored seams, the second damaged.
void storeThree(Cell& cell, std::vector<std::string> names_stored, std::vector<bool> flags_stored) {
  nlohmann::json all = nlohmann::json::object();
  all["A"] = goodSeam("A");
  // B is stored as a JSON array, which does not read as a seam.
  all["B"] = nlohmann::json::parse(R"(["oops",1])");
  all["C"] = goodSeam("C");
  cell.data()->set("projects", all.dump());
  cell.data()->set("project_names", names_stored);
  cell.data()->set("project_selected", flags_stored);
  cell.restart();
}

TEST(ProgramNodeContributionFaults, ADamagedSeamIsKeptVerbatimAndNeverRun) {
  Cell cell;
  storeThree(cell, {"A", "B", "C"}, {true, true, true});
  auto node = cell.node();
  EXPECT_EQ(node->getWeldInfos().size(), 2u);
  // A and C read and B is marked. All three stay listed with their flags, and B being selected
  // makes the node incomplete.
  EXPECT_EQ(node->getErrorProjectNames(), QStringList{"B"});
  EXPECT_EQ(node->getAllProjectNamesAndSelections(), list({{true, "A"}, {true, "B"}, {true, "C"}}));
  EXPECT_FALSE(node->isDefined());

  node->addNewProject(goodSeam("D"));
  // Saving after adding D writes B's text back exactly as it was stored.
  EXPECT_NE(stored(cell, "projects").find(R"("B":["oops",1])"), std::string::npos);
  std::vector<WeldFlowInfo> selected;
  // selectedProjects fails while the damaged B is selected. After B is unselected it returns A, C
  // and D in list order.
  EXPECT_FALSE(node->selectedProjects(selected));

  node->setProjectNamesAndSelections(list({{true, "A"}, {false, "B"}, {true, "C"}, {true, "D"}}));
  ASSERT_TRUE(node->selectedProjects(selected));
  ASSERT_EQ(selected.size(), 3u);
  EXPECT_EQ(selected[2].name, "D");
  EXPECT_TRUE(node->isDefined());

  node->deleteProjects({"B"});
  // Deleting B is the only step that removes its stored text.
  EXPECT_EQ(stored(cell, "projects").find("oops"), std::string::npos);
}

TEST(ProgramNodeContributionFaults, MismatchedCountsKeepEverySeam) {
  Cell cell;
  storeThree(cell, {"C", "A"}, {true});
  // Example: names "C","A" with one flag give C selected. A gets no flag and so is unselected, and
  // B, which is stored but not named, is appended unselected.
  EXPECT_EQ(cell.node()->getAllProjectNamesAndSelections(), list({{true, "C"}, {false, "A"}, {false, "B"}}));
  EXPECT_EQ(cell.node()->getWeldInfos().size(), 2u);
}

TEST(ProgramNodeContributionFaults, AFlowNamedOtherwiseTakesItsKey) {
  Cell cell;
  nlohmann::json all = nlohmann::json::object();
  all["Key"] = goodSeam("Other");
  cell.data()->set("projects", all.dump());
  cell.data()->set("project_names", std::vector<std::string>{"Key"});
  cell.data()->set("project_selected", std::vector<bool>{true});
  cell.restart();
  ASSERT_EQ(cell.node()->getWeldInfos().count("Key"), 1u);
  // The stored key wins over the name inside the flow, and the flow is renamed to "Key".
  EXPECT_EQ(cell.node()->getWeldInfos().at("Key").name, "Key");
  EXPECT_TRUE(cell.node()->isDefined());
}

TEST(ProgramNodeContributionFaults, ARenameOntoAnotherSeamChangesNothing) {
  Cell cell;
  // Shows the last page, which is where these tests find the welding page.
  cell.host().showPage(static_cast<int>(cell.host().pages().size()) - 1);
  cell.node()->addNewProject(goodSeam("A"));
  const auto text = stored(cell, "projects");
  const auto steps = cell.steps().size();
  cell.view()->showPage(WeldingProgramNodeView::eProject);

  // Confirming a seam under an existing name changes neither the text nor the steps, and the view
  // stays on the project page.
  cell.view()->onProjectEditDone(true, "A", badSeam("A"));
  EXPECT_EQ(stored(cell, "projects"), text);
  EXPECT_EQ(cell.steps().size(), steps);
  EXPECT_EQ(cell.view()->currentPage(), WeldingProgramNodeView::eProject);

  // A new name is stored, appended selected, and the view returns home.
  cell.view()->onProjectEditDone(true, "Z", goodSeam("Z"));
  EXPECT_EQ(cell.view()->currentPage(), WeldingProgramNodeView::eHome);
  EXPECT_EQ(cell.node()->getAllProjectNamesAndSelections(), list({{true, "A"}, {true, "Z"}}));
}

TEST(ProgramNodeContributionFaults, TwoNodesEachGetTheirOwnChanges) {
  Cell::Options options;
  options.nodes = 2;
  Cell cell(options);
  auto& page = cell.page();
  cell.host().showPage(static_cast<int>(cell.host().pages().size()) - 1);
  for (int i = 0; i < 2; ++i) {
    WeldFlowInfo seam = goodSeam("A");
    seam.nodes[0].skill_param_ptr->uuid = "stale";
    cell.node(i)->addNewProject(seam);
  }
  // An installation change re-links both nodes, not only the newest.
  cell.model()->notifyInsSkillChanged(QString());
  EXPECT_TRUE(cell.data(0)->get("flag", false));
  EXPECT_TRUE(cell.data(1)->get("flag", false));

  // The switch acts on the node shown.
  ASSERT_EQ(page.shownNode, 0);
  // Checking the box writes "Common" to the shown node only, so node 1 keeps the default "Sim".
  cell.view()->on_chk_run_mode_stateChanged(Qt::Checked);
  EXPECT_EQ(cell.data(0)->get("run_mode", std::string()), "Common");
  EXPECT_EQ(cell.data(1)->get("run_mode", std::string()), "Sim");

  // Stop reports go to the node whose script was generated last.
  cell.node(0)->generateScript(nullptr);
  cell.view()->onPopup(0, 0, "", "false", 2002);
  EXPECT_FALSE(cell.node(0)->getProgramFlag());
  EXPECT_TRUE(cell.node(1)->getProgramFlag());
}

TEST(ProgramNodeContributionFaults, TheHostMayDeleteTheViewFirst) {
  Cell cell;
  auto node = cell.node();
  // The view is deleted before the node's calls; the test passes if none of them uses it.
  delete cell.view();
  node->openView();
  node->addNewProject(goodSeam("A"));
  node->closeView();
  SUCCEED();
}

// Stored "projects" texts that do not read as a whole. The seams that read are read, a damaged one
// goes back to the store verbatim, a text that does not split into seams is copied beside the key
// before a save replaces it; every listed name without a readable seam is marked.
TEST(ProgramNodeContributionFaults, AStoredTextIsNeverReplacedByLessThanItHeld) {
  const std::string a = nlohmann::json(goodSeam("A")).dump();
  const std::string b = nlohmann::json(goodSeam("B")).dump();
  std::string bad_b = b;
  // A copy of B whose number cannot be read, so B is damaged while A in the same text stays
  // readable.
  bad_b.replace(bad_b.find("0.01"), 4, "-1e999");  // a number out of the JSON reader's range
  const std::string both = "{\"A\":" + a + ",\"B\":" + b + "}";
  struct Row {
    const char* name;
    std::string stored;
    std::vector<std::string> names;
    QStringList readable;
    QStringList marked;
    bool copied;               // the whole text is kept beside the key
    std::string saved_piece;   // must be in "projects" after a save
  };
  const std::vector<Row> rows = {
      {"one bad number in one seam", "{\"A\":" + a + ",\"B\":" + bad_b + "}", {"A", "B"}, {"A"}, {"B"}, false,
       "\"B\":" + bad_b},
      {"truncated in the second seam", both.substr(0, both.size() - 40), {"A", "B"}, {"A"}, {"B"}, true, "\"A\":" + a},
      {"blanks and line breaks around the seams", "{ \"A\" :\n" + a + " ,\r\n\t\"B\": " + bad_b + " }\n", {"A", "B"},
       {"A"}, {"B"}, false, "\"B\":" + bad_b},
      {"not JSON at all", "seams: A, B", {"A", "B"}, {}, {"A", "B"}, true, "{}"},
      {"JSON of another kind", "[\"A\"]", {"A"}, {}, {"A"}, true, "{}"},
      {"a name stored twice", "{\"A\":" + a + ",\"A\":" + a + "}", {"A"}, {"A"}, {}, true, "\"A\":" + a},
      {"a new node's empty text", "", {}, {}, {}, false, "{}"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Cell cell;
    cell.data()->set("projects", row.stored);
    cell.data()->set("project_names", row.names);
    // Every seam is stored unselected, so ticking all afterwards is a real change that saves.
    cell.data()->set("project_selected", std::vector<bool>(row.names.size(), false));
    cell.restart();
    auto node = cell.node();
    QStringList readable;
    for (const auto& entry : node->getWeldInfos()) readable << entry.first;
    EXPECT_EQ(readable, row.readable);
    EXPECT_EQ(node->getErrorProjectNames(), row.marked);
    const auto copies = cell.data()->get("projects_unreadable", std::vector<std::string>{});
    EXPECT_EQ(copies, row.copied ? std::vector<std::string>{row.stored} : std::vector<std::string>{});

    // Ticking select-all saves the seams.
    ProjectDataList all;
    // Passing every listed name as selected does what ticking select-all does, and causes a save.
    for (const auto& entry : node->getAllProjectNamesAndSelections()) all.append({true, entry.second});
    node->setProjectNamesAndSelections(all);
    EXPECT_NE(stored(cell, "projects").find(row.saved_piece), std::string::npos) << stored(cell, "projects");
    EXPECT_EQ(names(cell), row.names);
    // The save keeps the copy list as it was, neither adding to it nor clearing it.
    EXPECT_EQ(cell.data()->get("projects_unreadable", std::vector<std::string>{}), copies);

    // What was saved loads the same way again, and no second copy is made.
    cell.restart();
    QStringList again;
    for (const auto& entry : cell.node()->getWeldInfos()) again << entry.first;
    EXPECT_EQ(again, row.readable);
    EXPECT_EQ(cell.node()->getErrorProjectNames(), row.marked);
    EXPECT_EQ(cell.data()->get("projects_unreadable", std::vector<std::string>{}), copies);
  }
}

TEST(ProgramNodeContributionFaults, TheSeamListSaysOnceThatStoredSeamsDoNotRead) {
  Cell cell;
  // A text cut after the first key, which cannot be read as a whole.
  cell.data()->set("projects", std::string("{\"A\":"));
  cell.data()->set("project_names", std::vector<std::string>{"A"});
  cell.data()->set("project_selected", std::vector<bool>{true});
  cell.restart();
  // The welding page is the last one. Showing it twice, each time from page 0, must still give
  // only one toast with the message.
  const int welding = static_cast<int>(cell.host().pages().size()) - 1;
  for (int i = 0; i < 2; ++i) {
    cell.host().showPage(0);
    cell.host().showPage(welding);
  }
  QStringList told;
  for (ToastForm* toast : cell.host().pageArea()->findChildren<ToastForm*>())
    for (QLabel* label : toast->findChildren<QLabel*>())
      if (label->text().contains("could not be read")) told << label->text();
  // All toasts in the page area are searched, so a repeated message would show up as a second
  // match.
  ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
  EXPECT_TRUE(told[0].startsWith("The stored seams could not be read as a whole.")) << told[0].toStdString();
}

}  // namespace
