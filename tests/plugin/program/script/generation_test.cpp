// Script generation of the program node against a scripted welding service: what each seam
// request carries, the log files, the failures, the restart back-off per seam and the waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "common/metatype/stop_parameters_json.h"
#include "common/metatype/weld_flow_json.h"
#include "generation_fixture.h"
#include "message_log.h"
#include "program/welding_program_node_view.h"
#include "script_check.h"
#include "weld_config_installation_node.h"
#include "weld_parameter_installation_node.h"
#include "welding_machine/welding_machine_installation_node.h"

namespace {

using script_test::GenerationCell;
using script_test::requestedFlows;
using Contribution = WeldingProgramNodeContribution;

// The off current is three times the current and the arc current twice it, so a check can tell
// each converted field apart. The default 180000 mA is expected to leave as 180 A.
std::shared_ptr<CraftParam> skill(const std::string& name, double current = 180000.0) {
  auto s = std::make_shared<CraftParam>();
  s->name = name;
  s->current = current;
  s->arc_current = 2 * current;
  s->off_current = 3 * current;
  s->voltage = 21.5;
  return s;
}

WeldNodeInfo node(WeldNodeType type, std::shared_ptr<CraftParam> s = nullptr) {
  WeldNodeInfo n;
  n.node_type = type;
  n.name = "n";
  n.skill_param_ptr = std::move(s);
  return n;
}

WeldFlowInfo seam(const std::string& name, std::vector<WeldNodeInfo> nodes) {
  WeldFlowInfo flow;
  flow.name = name;
  flow.nodes = std::move(nodes);
  // Line numbers count from 1 within each seam, as the back-off test needs.
  for (std::size_t i = 0; i < flow.nodes.size(); ++i) flow.nodes[i].line_no = i + 1;
  return flow;
}

// The expected script when generation ends in a tip. The `program_success` line comes first only
// when generation got past the welder-model check, as the model and seam-tip tests show.
std::vector<std::string> tipScript(const char* tip, bool with_success_line) {
  std::vector<std::string> lines;
  if (with_success_line) lines.push_back("local program_success = false");
  for (const QString& line : Contribution::generateTipAndHaltScript(QString::fromLatin1(tip), 1))
    lines.push_back(line.toStdString());
  return lines;
}

constexpr const char* kNoSeamTip = "No Valid Weld Seam Instruction Data.";

TEST(ScriptGeneration, SkillCopiesForSkilllessMoves) {
  using T = WeldNodeType;
  struct Case {
    const char* what;
    std::vector<WeldNodeInfo> nodes;
    std::vector<const char*> sent;  // each node's skill name as sent, "" for none
  };
  // A skill-less line or movep takes the skill of the node directly after it when that node is a
  // line or a movep. An arc, an air move, or being the last node leaves it without one. In the
  // three-line case only the second line copies, so the copy reaches back one node only.
  const std::vector<Case> cases = {
      {"line before movep", {node(T::LineNode), node(T::MovepNode, skill("m"))}, {"m", "m"}},
      {"movep before line", {node(T::MovepNode), node(T::LineNode, skill("l"))}, {"l", "l"}},
      {"line before arc", {node(T::LineNode), node(T::ArcNode, skill("a"))}, {"", "a"}},
      {"air move before line", {node(T::AirMoveNode), node(T::LineNode, skill("l"))}, {"", "l"}},
      {"two lines before one", {node(T::LineNode), node(T::LineNode), node(T::LineNode, skill("l"))}, {"", "l", "l"}},
      {"last line", {node(T::LineNode, skill("l")), node(T::LineNode)}, {"l", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh cell for each case keeps the earlier cases' requests out of `flows`.
    GenerationCell g;
    g.setSeams({seam("S", c.nodes)});
    g.generate();
    const auto flows = requestedFlows(g.service());
    ASSERT_EQ(flows.size(), 1u);
    ASSERT_EQ(flows[0].nodes.size(), c.sent.size());
    for (std::size_t i = 0; i < c.sent.size(); ++i) {
      const auto& sent = flows[0].nodes[i].skill_param_ptr;
      EXPECT_EQ(sent ? sent->name : "", c.sent[i]) << "node " << i;
      if (sent) {
        // A copied skill must arrive as 180 A. Scaling the same skill twice would give 0.18.
        EXPECT_DOUBLE_EQ(sent->current, 180.0) << "node " << i << ": converted once";
      }
    }
  }
}

// The seam as the editor builds it: a multi-layer start without a skill whose passes hold the
// library's own skill objects, a line on the library's default skill. Every current leaves in
// amperes; the stored seam and the library keep milliamperes.
TEST(ScriptGeneration, CurrentsSentInAmperesWhileStoredSkillsKeepMilliamperes) {
  GenerationCell g;
  ASSERT_TRUE(script_test::buildMultiLayerSeam(g.cell(), "S"));
  const auto skills = g.cell().model()->getInsNodePtrSkill();
  auto stored_text = [&] { return nlohmann::json(g.node()->getWeldInfos().at("S")).dump(); };
  // Texts captured before generation show afterwards that neither the stored seam nor the library
  // was touched by the unit conversion.
  const std::string stored_before = stored_text();
  const std::string library_before = skills->get_skill_parameters();

  g.generate();

  const auto flows = requestedFlows(g.service());
  ASSERT_EQ(flows.size(), 1u);
  const WeldFlowInfo stored = g.node()->getWeldInfos().at("S");
  ASSERT_EQ(flows[0].nodes.size(), stored.nodes.size());
  int converted = 0;
  auto expectAmperes = [&](const CraftParam& sent, const CraftParam& kept) {
    SCOPED_TRACE(kept.name);
    EXPECT_DOUBLE_EQ(sent.current, kept.current / 1000.0);
    EXPECT_DOUBLE_EQ(sent.arc_current, kept.arc_current / 1000.0);
    EXPECT_DOUBLE_EQ(sent.off_current, kept.off_current / 1000.0);
    EXPECT_DOUBLE_EQ(sent.voltage, kept.voltage);
    ++converted;
  };
  for (std::size_t i = 0; i < stored.nodes.size(); ++i) {
    SCOPED_TRACE(i);
    const WeldNodeInfo& sent = flows[0].nodes[i];
    const WeldNodeInfo& kept = stored.nodes[i];
    // The editor's first line after an air move holds no skill; it leaves with the next line's.
    const CraftParam* source = kept.skill_param_ptr.get();
    // The stored nodes run air move, multi-layer start, line, line, air move, multi-layer end. The
    // first line (index 2) has no skill and is sent with the skill of the line at index 3.
    if (!source && kept.node_type == WeldNodeType::LineNode) source = stored.nodes.at(i + 1).skill_param_ptr.get();
    ASSERT_EQ(bool(sent.skill_param_ptr), source != nullptr);
    if (source) expectAmperes(*sent.skill_param_ptr, *source);
    const auto& kept_layout = kept.multi_channel_parameters.layers_parameter_ptr;
    if (!kept_layout) continue;
    const auto& sent_layout = sent.multi_channel_parameters.layers_parameter_ptr;
    ASSERT_TRUE(sent_layout);
    ASSERT_EQ(sent_layout->channel_parameter.size(), kept_layout->channel_parameter.size());
    for (std::size_t p = 0; p < kept_layout->channel_parameter.size(); ++p)
      expectAmperes(*sent_layout->channel_parameter[p].skill_ptr, *kept_layout->channel_parameter[p].skill_ptr);
  }
  // Two lines plus the "root" and "cap" passes make four converted skills.
  EXPECT_EQ(converted, 4) << "two lines and two passes";
  EXPECT_FALSE(stored.nodes[2].skill_param_ptr);
  EXPECT_EQ(stored.nodes[1].node_type, WeldNodeType::MultiLayerStartup);
  EXPECT_FALSE(stored.nodes[1].skill_param_ptr);
  // The library keeps milliamperes: still 150000.0 after generation.
  EXPECT_DOUBLE_EQ(skills->getSkillParam("root")->current, 150000.0);
  EXPECT_EQ(stored_text(), stored_before);
  EXPECT_EQ(skills->get_skill_parameters(), library_before);
}

// The service forgets the model when it restarts: each generation tells it the stored model
// before it asks for the seams.
TEST(ScriptGeneration, TellsTheServiceTheModelBeforeTheSeams) {
  GenerationCell g;
  g.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("a"))})});
  g.service().setModels({"M500", "M350"});
  g.cell().model()->getInsNodePtrMachine()->set_welder_type("M350");
  // Calls made before this point, during setup, are left out of the sequence check.
  const std::size_t first = g.service().calls().size();
  g.generate();
  g.generate();
  std::vector<std::string> seen;
  const auto calls = g.service().calls();
  for (std::size_t i = first; i < calls.size(); ++i) {
    const std::string method = calls[i].at("method");
    if (method == "Welder.setWeldingMachineType") seen.push_back(calls[i].at("params").at("type"));
    if (method == "getWeldSeamInstruction") seen.push_back("seam");
  }
  // Each of the two generations sends the stored model M350 before its seam request.
  EXPECT_EQ(seen, (std::vector<std::string>{"M350", "seam", "M350", "seam"}));
}

TEST(ScriptGeneration, GlobalReferencePointsJoinEverySeam) {
  GenerationCell g;
  auto config = g.cell().model()->getInsNodePtrConfig();
  RoadPointSimple global;
  // Only points of the global output type are added to the sent seams. The common point `plain`
  // must stay out.
  global.type = Intersection_OutPut_Global_Point;
  global.uuid = "g-1";
  global.name = "corner";
  global.tcp_pose = {0.1, 0.2, 0.3, 0, 0, 0};
  RoadPointSimple plain = global;
  plain.type = Common;
  plain.uuid = "c-1";
  config->addPt(global);
  config->addPt(plain);
  WeldFlowInfo a = seam("A", {node(WeldNodeType::LineNode, skill("l"))});
  RoadPointSimple stale = global;
  stale.tcp_pose = {9, 9, 9, 0, 0, 0};
  // Seam A stores its own copy of "g-1" at pose 9. The sent seam must carry the config's 0.1,
  // while the stored seam keeps 9.
  a.laser_points_db["g-1"] = stale;
  g.setSeams({a, seam("B", {node(WeldNodeType::LineNode, skill("l"))})});

  g.generate();

  const auto flows = requestedFlows(g.service());
  ASSERT_EQ(flows.size(), 2u);
  for (const WeldFlowInfo& flow : flows) {
    SCOPED_TRACE(flow.name);
    ASSERT_EQ(flow.laser_points_db.count("g-1"), 1u);
    EXPECT_DOUBLE_EQ(flow.laser_points_db.at("g-1").tcp_pose[0], 0.1);
    EXPECT_EQ(flow.laser_points_db.count("c-1"), 0u);
  }
  EXPECT_EQ(g.node()->getWeldInfos().at("A").laser_points_db.at("g-1").tcp_pose[0], 9.0);

  // Without the weld-config node nothing is added.
  GenerationCell bare;
  // Without the weld-config node, nothing is added to the sent seam.
  bare.cell().model()->setInsNodeConfigPtr(nullptr);
  bare.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("l"))})});
  bare.generate();
  ASSERT_EQ(requestedFlows(bare.service()).size(), 1u);
  EXPECT_TRUE(requestedFlows(bare.service())[0].laser_points_db.empty());
}

TEST(ScriptGeneration, LogFilesHoldAllSeamsBeforeAndTheLastSeamAfter) {
  GenerationCell g;
  // "weld_after.json" is written once, when the generation ends, not before every seam.
  std::vector<std::string> after_during_calls;
  g.service().setReply([&](const nlohmann::json& params) {
    // Reads "weld_after.json" inside each of the three service calls. Three empty strings show the
    // file is written only after the last request.
    after_during_calls.push_back(g.logFile("weld_after.json"));
    return script_test::ScriptService::echoPoints(params);
  });
  g.setSeams({seam("B", {node(WeldNodeType::LineNode, skill("b"))}),
              seam("\xc3\x84", {node(WeldNodeType::LineNode, skill("ae"))}),
              seam("A", {node(WeldNodeType::LineNode, skill("a"))})});
  g.node()->addNewProject(seam("C", {node(WeldNodeType::LineNode, skill("c"))}));
  ProjectDataList entries = g.node()->getAllProjectNamesAndSelections();
  // Index 3 is "C", added after the three seams from `setSeams`. It is stored but not selected, so
  // it appears in "weld_before.json" yet is never requested.
  entries[3].first = false;
  g.node()->setProjectNamesAndSelections(entries);

  g.generate();

  // Byte for byte what the JSON library writes, four-space indented, of every stored seam...
  nlohmann::json stored = nlohmann::json::object();
  for (const auto& [name, flow] : g.node()->getWeldInfos()) stored[name.toStdString()] = flow;
  // The before-log holds every stored seam in milliamperes (180000.0), dumped with four-space
  // indentation.
  EXPECT_EQ(g.logFile("weld_before.json"), stored.dump(4));
  EXPECT_EQ(stored.at("C").at("nodes").at(0).at("craft_param").at("welder").at("current"), 180000.0);
  // ... and of the last seam as it was sent.
  const auto requests = g.service().requests();
  ASSERT_EQ(requests.size(), 3u);
  // The after-log holds the last request, seam "A", in amperes (180.0).
  EXPECT_EQ(g.logFile("weld_after.json"), requests.back().at("weld_flow_info").dump(4));
  const auto after = nlohmann::json::parse(g.logFile("weld_after.json"));
  EXPECT_EQ(after.at("name"), "A");
  EXPECT_EQ(after.at("nodes").at(0).at("craft_param").at("welder").at("current"), 180.0);
  EXPECT_EQ(after_during_calls, std::vector<std::string>(3, ""));
}

TEST(ScriptGeneration, AMissingLogFolderDoesNotStopTheScript) {
  GenerationCell g;
  // Overrides the fixture's folder after the cell was built. The script must still reach its final
  // success line.
  qputenv("TELM_WELDING_LOG_DIR", "/nonexistent/telm/log");
  g.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("a"))})});
  const auto lines = g.generate();
  EXPECT_EQ(lines.back(), "textmsg(\"[Welding]: Finally :is_program_success:  \" .. tostring(program_success))");
}

TEST(ScriptGeneration, SelectedNameWithoutSeamIsSkipped) {
  GenerationCell g;
  g.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("a"))})});
  // "ghost" names no stored seam, so only "A" is requested and gets a "do" block. The script's
  // seam number 1 is therefore "A", not the ghost.
  g.node()->setProjectNamesAndSelections({{true, "ghost"}, {true, "A"}});
  const auto lines = g.generate();
  ASSERT_EQ(requestedFlows(g.service()).size(), 1u);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "do"), 1);
  EXPECT_EQ(g.node()->scriptSeamName(1), "A");
}

TEST(ScriptGeneration, OneSeamWithoutInstructionsLeavesOnlyTheTip) {
  GenerationCell g;
  g.service().setReply([](const nlohmann::json& params) -> std::optional<nlohmann::json> {
    // Seam B gets an empty instruction list. Although seam A succeeded, the whole script is
    // expected to collapse to the tip, after both requests were sent.
    if (params.at("weld_flow_info").at("name") == "B") return nlohmann::json::array({nlohmann::json::array(), nlohmann::json::object()});
    return script_test::ScriptService::echoPoints(params);
  });
  g.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("a"))}), seam("B", {node(WeldNodeType::LineNode, skill("b"))})});
  EXPECT_EQ(g.generate(), tipScript(kNoSeamTip, true));
  EXPECT_EQ(requestedFlows(g.service()).size(), 2u);
  // The seam the generation stopped at is the last one handled.
  EXPECT_EQ(nlohmann::json::parse(g.logFile("weld_after.json")).at("name"), "B");

  // A refused seam, and no selected seam at all, end the same way.
  g.service().setReply([](const nlohmann::json&) { return std::nullopt; });
  EXPECT_EQ(g.generate(), tipScript(kNoSeamTip, true));
  g.node()->setProjectNamesAndSelections({{false, "A"}, {false, "B"}});
  EXPECT_EQ(g.generate(), tipScript(kNoSeamTip, true));
}

// A number that is not finite has no form in the script or in the service's JSON: nothing is
// sent, and the script holds only the seam tip.
TEST(ScriptGeneration, NonFiniteValuesAreRefusedBeforeAnythingIsSent) {
  struct Row {
    const char* name;
    std::function<void(GenerationCell&)> damage;
    const char* place;  // named in the warning
  };
  const std::vector<Row> rows = {
      {"motion value stored as 1e300",
       [](GenerationCell& g) {
         // Each row damages one value, and the warning must name exactly that value's place.
         g.cell().host().data().model("installation/WeldParameterInstallationNode")->set("joint_speed", 1e300);
       },
       "motion values: share_motion_parameters.joint_speed"},
      // (Stored so, the seam does not read: it is kept as stored and never runs.)
      {"seam's shared value beyond a float",
       [](GenerationCell& g) {
         WeldFlowInfo b = g.node()->getWeldInfos().at("B");
         b.shared_parameters.blend_radius = std::numeric_limits<float>::infinity();
         g.node()->addNewProject(b);
       },
       "seam \"B\": shared_parameters.blend_radius"},
      {"pose that is not a number",
       [](GenerationCell& g) {
         WeldFlowInfo b = g.node()->getWeldInfos().at("B");
         b.nodes[0].tcp_pose = {0.4, 0.1, std::nan(""), 3.14, 0.0, 0.0};
         g.node()->addNewProject(b);
       },
       "seam \"B\": nodes[0].tcp_pose[2]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GenerationCell g;
    g.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("a"))}), seam("B", {node(WeldNodeType::LineNode, skill("b"))})});
    row.damage(g);
    frame_test::MessageLog log;
    EXPECT_EQ(g.generate(), tipScript(kNoSeamTip, true));
    // Seams are handled in order, so A's request may already have gone out when B's value is
    // refused. No request for B may be sent.
    EXPECT_LE(g.service().requests().size(), 1u);  // seam A may have gone before B was refused
    for (const auto& request : g.service().requests()) EXPECT_EQ(request.at("weld_flow_info").at("name"), "A");
    EXPECT_TRUE(log.contains(QtWarningMsg, QString::fromLatin1(row.place) + " is not a finite number"));
  }
}

TEST(ScriptGeneration, UnsupportedWelderModelGivesTheModelTipOnly) {
  GenerationCell g;
  g.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("a"))})});
  g.service().setModels({"M500", "M350"});
  g.cell().model()->getInsNodePtrMachine()->set_welder_type("M900");
  // The `false` argument leaves out the success line: the model check runs before anything else,
  // and no seam request is made.
  EXPECT_EQ(g.generate(), tipScript("The selected welder model is not supported. Please go to the welder configuration "
                                    "section and choose a valid model.",
                                    false));
  EXPECT_TRUE(g.service().requests().empty());

  g.cell().model()->getInsNodePtrMachine()->set_welder_type("M350");
  const auto lines = g.generate();
  EXPECT_EQ(lines.front(), "local program_success = false");
  ASSERT_EQ(g.service().requests().size(), 1u);
  // With a model the service lists, the request carries that model as "welding_machine_brand".
  EXPECT_EQ(g.service().requests()[0].at("welding_machine_brand"), "M350");
}

TEST(ScriptGeneration, ServiceDownPassesTheModelCheckThenGivesTheSeamTip) {
  // The client goes to port 1, where the test expects no service. The unknown model M900 therefore
  // cannot be refused, and generation ends with the seam tip instead of the model tip.
  GenerationCell g(1);
  g.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("a"))})});
  g.cell().model()->getInsNodePtrMachine()->set_welder_type("M900");
  EXPECT_EQ(g.generate(), tipScript(kNoSeamTip, true));
}

TEST(ScriptGeneration, MissingInstallationNodeWritesNothing) {
  GenerationCell g;
  g.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("a"))})});
  // Without the laser installation node, the script stays empty and no request is sent.
  g.cell().model()->setInsNodeLaserPtr(nullptr);
  EXPECT_TRUE(g.generate().empty());
  EXPECT_TRUE(g.service().requests().empty());
}

TEST(ScriptGeneration, LaserSeamsAndTheCallLine) {
  GenerationCell g;
  g.setSeams({seam("A", {node(WeldNodeType::LaserSeek), node(WeldNodeType::LineNode, skill("a"))}),
              seam("B", {node(WeldNodeType::LineNode, skill("b"))})});
  const auto lines = g.generate();
  std::vector<std::string> calls;
  for (const auto& line : lines)
    if (line.rfind("local ok, result = welding.generateAction(", 0) == 0) calls.push_back(line);
  ASSERT_EQ(calls.size(), 2u);
  const std::string motion = Contribution::generateMotionParamJsonStr(
                                 g.cell().model()->getInsNodePtrSkill()->getMotionParam()).toStdString();
  // The last argument is true for seam A, which holds a LaserSeek node, and false for seam B,
  // which has none.
  EXPECT_EQ(calls[0], "local ok, result = welding.generateAction(json_str, run_mode_str, " + motion + ", lang, true) ");
  EXPECT_EQ(calls[1], "local ok, result = welding.generateAction(json_str, run_mode_str, " + motion + ", lang, false) ");
  // An empty load error means the joined script parses as Lua.
  EXPECT_EQ(script_test::luaLoadError(script_test::joined(lines)), "");
}

// Stop parameters of a request as a compact text.
std::string stopOf(const nlohmann::json& params) { return params.at("stop_parameters").dump(); }

// What a request carries when no back-off applies: the default StopParameters as JSON.
const std::string kNoStop = nlohmann::json(StopParameters{}).dump();

TEST(ScriptGeneration, RestartBackOffGoesWithTheSeamThatStopped) {
  GenerationCell g;
  // Two seams of equal length: line numbers count within each seam.
  g.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("a")), node(WeldNodeType::LineNode, skill("a"))}),
              seam("B", {node(WeldNodeType::LineNode, skill("b")), node(WeldNodeType::LineNode, skill("b"))})});
  g.generate();
  auto* view = g.cell().view();
  view->recordLineNumber(2);
  view->onPopup(0, 0, "INFO", "{0.100000,0.200000,0.300000,0.000000,3.141593,0.000000}|"
                              "{0.100000,-1.000000,1.500000,0.000000,1.570000,0.000000}|2", 2003);
  ASSERT_EQ(g.node()->getProgramPausedSeam(), std::optional<QString>("B"));

  struct Case {
    const char* what;
    bool on;
    const char* mm;
    bool backs_off;
  };
  // Both a switch that is off and a distance of 0 leave both requests without a stop. Only "10 mm"
  // backs off.
  const Case cases[] = {{"switch off", false, "10", false}, {"distance 0", true, "0", false}, {"10 mm", true, "10", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.setRetract(c.on, QString::fromLatin1(c.mm));
    const std::size_t first = g.service().requests().size();
    g.generate();
    const auto requests = g.service().requests();
    ASSERT_EQ(requests.size(), first + 2);
    // Seam A's request never carries the stop, whichever case is run.
    EXPECT_EQ(stopOf(requests[first]), kNoStop);
    if (!c.backs_off) {
      EXPECT_EQ(stopOf(requests[first + 1]), kNoStop);
      continue;
    }
    const StopParameters sent = requests[first + 1].at("stop_parameters").get<StopParameters>();
    EXPECT_EQ(sent.line_number, 2);
    // 10 mm is sent as 0.01.
    EXPECT_DOUBLE_EQ(sent.rebound_distance, 0.01);
    EXPECT_EQ(sent.tcp_pose, (std::vector<double>{0.1, 0.2, 0.3, 0.0, 3.141593, 0.0}));
    EXPECT_EQ(sent.q, (std::vector<double>{0.1, -1.0, 1.5, 0.0, 1.57, 0.0}));
  }

  // A stop before any seam ran backs off none; a report without the seam goes with every seam.
  view->onPopup(0, 0, "INFO", "{0,0,0,0,0,0}|{0,0,0,0,0,0}|0", 2003);
  std::size_t first = g.service().requests().size();
  g.generate();
  EXPECT_EQ(stopOf(g.service().requests()[first]), kNoStop);
  EXPECT_EQ(stopOf(g.service().requests()[first + 1]), kNoStop);
  // A report without a seam field sends the stop with both seams.
  view->onPopup(0, 0, "INFO", "{1,0,0,0,0,0}|{0,0,0,0,0,0}", 2003);
  first = g.service().requests().size();
  g.generate();
  EXPECT_NE(stopOf(g.service().requests()[first]), kNoStop);
  EXPECT_NE(stopOf(g.service().requests()[first + 1]), kNoStop);
}

TEST(ScriptGeneration, WhileWaitingTheNodeIsUndefinedAndANestedRequestIsEmpty) {
  GenerationCell g;
  g.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("a"))})});
  g.service().setDelay(std::chrono::milliseconds(300));
  bool defined = true;
  bool nested_empty = false;
  // Fires 50 ms into the 300 ms service delay, so it runs while generation is waiting. During that
  // wait the node must report itself undefined, and a nested seam request must return an empty
  // result.
  QTimer::singleShot(50, [&] {
    defined = g.node()->isDefined();
    nested_empty = g.node()->getWeldSeamInstruction(g.node()->getWeldInfos().at("A"), {}, "M500").first.empty();
  });
  const auto lines = g.generate();
  EXPECT_FALSE(defined);
  EXPECT_TRUE(nested_empty);
  // The nested call sends nothing: only the outer request reaches the service.
  EXPECT_EQ(g.service().requests().size(), 1u);
  EXPECT_EQ(lines.back(), "textmsg(\"[Welding]: Finally :is_program_success:  \" .. tostring(program_success))");
}

// A service whose seam reply is nested 200,000 levels deep (a reader recursing once per level
// runs out of stack long before): the pendant stays up, the log says why the seam failed, the
// operator gets the seam tip, and the next generation goes as usual.
TEST(ScriptGeneration, AReplyNestedTooDeepEndsWithTheTip) {
  GenerationCell g;
  g.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("a"))})});
  constexpr std::size_t kLevels = 200000;
  // 200000 opening brackets and as many closing ones make the "result" value.
  g.service().setRawSeamReply(R"({"id":0,"jsonrpc":"2.0","result":)" + std::string(kLevels, '[') +
                              std::string(kLevels, ']') + "}");
  frame_test::MessageLog log;
  EXPECT_EQ(g.generate(), tipScript(kNoSeamTip, true));
  // The debug log must name the 256-level limit as the reason the seam failed.
  EXPECT_TRUE(log.contains(QtDebugMsg, "values nested deeper than 256 levels"));

  // An empty raw reply returns the service to its normal answer. The next generation must succeed,
  // and the service has seen one request per generation.
  g.service().setRawSeamReply({});
  EXPECT_NE(g.generate(), tipScript(kNoSeamTip, true));
  EXPECT_EQ(g.service().requests().size(), 2u);
}

TEST(ScriptGeneration, NodeRemovedDuringTheWaitEndsWithTheTip) {
  GenerationCell g;
  g.setSeams({seam("A", {node(WeldNodeType::LineNode, skill("a"))}), seam("B", {node(WeldNodeType::LineNode, skill("b"))})});
  g.service().setDelay(std::chrono::milliseconds(200));
  auto node = g.node();
  auto writer = std::make_shared<script_test::Lines>();
  // Clears the page's program nodes 50 ms into the 200 ms wait. The test keeps only a raw pointer,
  // so the node leaves the page while generateScript is still waiting, and the expected script is
  // the seam tip alone.
  QTimer::singleShot(50, [&] { g.cell().page().programNodes.clear(); });
  Contribution* raw = node.get();
  node.reset();
  raw->generateScript(writer);
  EXPECT_EQ(writer->lines, tipScript(kNoSeamTip, true));
}

}  // namespace
