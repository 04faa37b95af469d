// The host engine in-process: keyboards, teach and move answers, undo steps, IO, script, pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <thread>

#include <pendio/validators.h>

#include "pendant_support.h"
#include "pendio/host/gui_thread.h"
#include "pendio/host/host.h"

using namespace telm::pendio;
using namespace telm::pendio::host;
using telm::test::waitUntil;

namespace {

// Each test gets its own Host and line edit, so keyboard registrations and data never carry over.
class HostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { telm::test::failTestsOnOffThreadKitCalls(); }
  Host host;
  QLineEdit edit;
};

struct KeyCase {
  const char* name;
  // reg registers one keyboard kind on the widget; validator may be null, and accepted is the
  // expected outcome of enter.
  std::function<void(KeyboardManager&, QWidget*, InputValidatorPtr)> reg;
  InputValidatorPtr validator;
  const char* text;
  bool accepted;
};

TEST_F(HostTest, KeyboardsLetThroughOnlyWhatTheirKindAndValidatorAccept) {
  auto range = std::make_shared<DoubleRangeValidator>(-10.0, 10.0, true, true);
  auto ints = std::make_shared<IntegerRangeValidator>(-5, 5);
  auto dbl = [](KeyboardManager& k, QWidget* w, InputValidatorPtr v) { k.registerDoubleKeyboard(w, nullptr, v); };
  auto pdbl = [](KeyboardManager& k, QWidget* w, InputValidatorPtr v) {
    k.registerPositiveDoubleKeyboard(w, nullptr, v);
  };
  auto in = [](KeyboardManager& k, QWidget* w, InputValidatorPtr v) { k.registerIntegerKeyboard(w, nullptr, v); };
  auto pin = [](KeyboardManager& k, QWidget* w, InputValidatorPtr v) {
    k.registerPositiveIntegerKeyboard(w, nullptr, v);
  };
  auto str = [](KeyboardManager& k, QWidget* w, InputValidatorPtr v) { k.registerStringKeyboard(w, nullptr, v); };
  // The IP keyboard takes no validator, so the argument is ignored.
  auto ip = [](KeyboardManager& k, QWidget* w, InputValidatorPtr) { k.registerIPAddressKeyboard(w, nullptr); };
  const KeyCase cases[] = {
      {"double in range", dbl, range, "-2.5", true},    {"double out of range", dbl, range, "11", false},
      {"double not a number", dbl, range, "1,5", false}, {"positive double negative", pdbl, range, "-1", false},
      {"positive double", pdbl, range, "3", true},      {"integer", in, ints, "-5", true},
      {"integer fraction", in, ints, "1.5", false},     {"positive integer negative", pin, ints, "-1", false},
      {"positive integer", pin, ints, "4", true},       {"string", str, nullptr, "any text", true},
      {"ip dotted quad", ip, nullptr, "192.168.1.20", true}, {"ip out of range", ip, nullptr, "192.168.1.256", false},
      {"ip three parts", ip, nullptr, "10.0.1", false},  {"no validator number", dbl, nullptr, "1e3", true},
  };
  for (const auto& c : cases) {
    // The text is reset and a new spy made for each case, so each count covers only that case.
    edit.setText("before");
    QSignalSpy changed(&edit, &QLineEdit::textChanged);
    c.reg(host.keyboard(), &edit, c.validator);
    EXPECT_EQ(host.keyboard().enter(&edit, c.text), c.accepted) << c.name;
    // A refused entry leaves "before" and emits nothing; an accepted one sets the text and emits
    // textChanged once.
    EXPECT_EQ(edit.text(), c.accepted ? QString(c.text) : QString("before")) << c.name;
    EXPECT_EQ(changed.count(), c.accepted ? 1 : 0) << c.name;
    if (!c.accepted) {
      // Every refusal leaves a reason behind.
      EXPECT_FALSE(host.keyboard().lastRefusal().empty()) << c.name;
    }
  }
}

TEST_F(HostTest, NewestRegistrationWinsAndTheSetterGetsTheText) {
  std::string got;
  auto first = std::make_shared<DoubleRangeValidator>(0.0, 1.0);
  auto second = std::make_shared<DoubleRangeValidator>(0.0, 100.0);
  KeyboardManager& keyboard = host.keyboard();
  keyboard.registerDoubleKeyboard(&edit, [] { return std::string("0.5"); }, first);
  keyboard.registerDoubleKeyboard(&edit, [] { return std::string("50"); }, second,
                                         [&](const std::string& t) { got = t; });
  // Registering twice on one widget keeps only the second registration: its validator, its kind
  // and its getter.
  const auto* reg = host.keyboard().registration(&edit);
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(reg->validator, second);
  EXPECT_EQ(reg->kind, KeyboardKind::Double);
  // shownText comes from the newest getter, "50", not from the widget.
  EXPECT_EQ(host.keyboard().shownText(&edit), "50");
  EXPECT_TRUE(host.keyboard().enter(&edit, "42"));
  EXPECT_EQ(got, "42");
  EXPECT_EQ(edit.text(), "");  // with a setter the widget is left to the setter
  // A null widget is refused.
  EXPECT_FALSE(host.keyboard().enter(nullptr, "1"));
}

TEST_F(HostTest, TeachAndMoveAnswersComeLaterOnceInOrder) {
  auto ui = host.viewApiProvider()->getUserInterfaceApi()->getUserInteraction();
  ASSERT_TRUE(ui);
  // Scripted answers are used in order: the first teach is cancelled and the first move finishes
  // with code 3. The unscripted ones get a full six-value teach and code 0.
  host.interaction().scriptPosition({false, {}, {}, {}});
  host.interaction().scriptMove({true, 3});
  std::vector<std::string> events;
  ui->getUserDefinedRobotPosition([&](bool ok, const std::vector<double>&, const std::vector<double>&,
                                      const std::vector<double>&) {
    events.push_back(ok ? "teach ok" : "teach cancelled");
  });
  ui->requestUserToMoveLine({0.1, 0, 0.2, 0, 0, 0}, [&](bool done, int code) {
    events.push_back("line " + std::to_string(done) + " " + std::to_string(code));
  });
  ui->getUserDefinedRobotPosition([&](bool ok, const std::vector<double>& pose, const std::vector<double>& q,
                                      const std::vector<double>& offset) {
    events.push_back(ok && pose.size() == 6 && q.size() == 6 && offset.size() == 6 ? "teach current" : "bad");
  });
  ui->requestUserToMoveJoint(std::vector<double>(6, 0.1), [&](bool done, int code) {
    events.push_back("joint " + std::to_string(done) + " " + std::to_string(code));
  });
  // Answers never arrive inside the request call, only from the event loop.
  EXPECT_TRUE(events.empty());  // never inside the call
  ASSERT_TRUE(waitUntil([&] { return events.size() == 4; }));
  EXPECT_EQ(events, (std::vector<std::string>{"teach cancelled", "line 1 3", "teach current", "joint 1 0"}));
  // One more event round would expose a duplicate delivery; the count must stay at 4.
  QCoreApplication::processEvents();
  EXPECT_EQ(host.interaction().answersDelivered, 4);
  ASSERT_EQ(host.interaction().requests.size(), 4u);
  EXPECT_EQ(host.interaction().requests[1].kind, "moveLine");
  // Each request is recorded with its kind and target: index 1 is the line move, whose third value
  // is 0.2.
  EXPECT_EQ(host.interaction().requests[1].target[2], 0.2);
}

TEST_F(HostTest, UserInteractionMayBeNone) {
  host.setUserInteractionAvailable(false);
  // With interaction off, getUserInteraction returns null, so callers must check it.
  EXPECT_EQ(host.viewApiProvider()->getUserInterfaceApi()->getUserInteraction(), nullptr);
}

TEST_F(HostTest, UndoStepsAreNamedAndRestoreTheDataModels) {
  auto m = host.data().model("program/P/0");
  m->set("speed", 1.0);
  auto undo = host.programApiProvider()->getProgramApi()->getUndoRedoManager();
  // recordChanges runs the change at once and keeps it as one named step.
  undo->recordChanges("Change speed", [&] { m->set("speed", 2.0); });
  ASSERT_EQ(host.undo().steps().size(), 1u);
  EXPECT_EQ(host.undo().steps()[0].name, "Change speed");
  EXPECT_EQ(m->get("speed", 0.0), 2.0);
  EXPECT_TRUE(host.undo().undo());
  EXPECT_EQ(m->get("speed", 0.0), 1.0);
  EXPECT_TRUE(host.undo().redo());
  EXPECT_EQ(m->get("speed", 0.0), 2.0);
}

// A step keeps only the values its change set or removed; undo brings back exactly the data models
// before it, redo exactly those after it, and again.
TEST_F(HostTest, UndoStepsKeepOnlyWhatTheChangeTouched) {
  using Keys = std::vector<std::string>;
  // The large text lets the test detect copies by comparing buffer addresses.
  const std::string big(100000, 'p');
  auto a = host.data().model("program/A/0");
  auto b = host.data().model("program/B/0");
  UndoRedoManager& undo = host.undo();
  const struct {
    const char* name;
    std::function<void()> change;
    // The expected keys are in node order, then key order within a node, as the nested case shows.
    Keys touched;  // "node key" pairs
    size_t steps;
  } cases[] = {
      {"changed value", [&] { a->set("speed", 2.0); }, {"program/A/0 speed"}, 1},
      {"value first set", [&] { a->set("fresh", 7); }, {"program/A/0 fresh"}, 1},
      {"removed value", [&] { a->remove("gone"); }, {"program/A/0 gone"}, 1},
      {"two nodes", [&] { a->set("speed", 3.0); b->set("on", true); }, {"program/A/0 speed", "program/B/0 on"}, 1},
      {"set back within the change", [&] { a->set("speed", 9.0); a->set("speed", 1.0); }, {"program/A/0 speed"}, 1},
      {"unchanged big value", [&] { a->set("projects", big); a->set("flags", std::vector<bool>{false}); },
       {"program/A/0 flags"}, 1},
      {"nested step",
       [&] {
         a->set("speed", 5.0);
         // The inner call adds its own step, so this case adds two steps, and the outer step still
         // lists the keys the inner one changed.
         undo.recordChanges("inner", [&] { a->set("speed", 6.0); b->set("on", true); });
         b->remove("gone");
       },
       {"program/A/0 speed", "program/B/0 gone", "program/B/0 on"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same values; removing "on" makes setting it later a first set.
    a->set("speed", 1.0);
    a->set("gone", std::string(1000, 'g'));
    a->set("projects", big);
    a->set("flags", std::vector<bool>{true});
    b->set("gone", 4);
    b->remove("on");
    const auto before = host.data().snapshot();
    // If the buffer address is unchanged afterwards, the text was neither copied nor replaced.
    const char* projectsText = std::get<std::string>(*a->raw("projects")).data();
    const size_t steps = host.undo().steps().size();
    undo.recordChanges(c.name, c.change);
    const auto after = host.data().snapshot();
    ASSERT_EQ(host.undo().steps().size(), steps + c.steps);
    const auto& step = host.undo().steps().back();
    EXPECT_EQ(step.name, c.name);
    Keys touched;
    for (const auto& [node, keys] : step.touched)
      for (const auto& entry : keys) touched.push_back(node + " " + entry.first);
    EXPECT_EQ(touched, c.touched);
    EXPECT_EQ(std::get<std::string>(*a->raw("projects")).data(), projectsText) << "the unchanged text stays put";

    // Two rounds show that undo and redo can be repeated and still land on the same states.
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(host.undo().undo());
      EXPECT_EQ(host.data().snapshot(), before);
      ASSERT_TRUE(host.undo().redo());
      EXPECT_EQ(host.data().snapshot(), after);
    }
    EXPECT_EQ(std::get<std::string>(*a->raw("projects")).data(), projectsText) << "untouched by undo and redo";
  }
}

// The value a step replaces is moved into the step and back on undo, never copied.
TEST_F(HostTest, UndoStepTakesTheReplacedValueWithoutCopying) {
  auto m = host.data().model("program/A/0");
  m->set("projects", std::string(100000, 'a'));
  const char* old = std::get<std::string>(*m->raw("projects")).data();
  host.undo().recordChanges("set_projects", [&] { m->set("projects", std::string(100000, 'b')); });
  // The step holds the replaced value as an optional, which is set here because the key already
  // had a value.
  const auto& kept = host.undo().steps().back().touched.at("program/A/0").at("projects");
  ASSERT_TRUE(kept.has_value());
  // The same buffer address shows the old text was moved into the step, not copied.
  EXPECT_EQ(std::get<std::string>(*kept).data(), old);
  ASSERT_TRUE(host.undo().undo());
  EXPECT_EQ(std::get<std::string>(*m->raw("projects")).data(), old);
}

// A change that throws reaches the caller and keeps no step; later changes record as usual.
TEST_F(HostTest, ThrowingChangeKeepsNoStepAndLeavesRecordingWhole) {
  auto m = host.data().model("program/A/0");
  m->set("speed", 1.0);
  // The exception passes out of recordChanges unchanged.
  EXPECT_THROW(host.undo().recordChanges("bad", [&] {
    m->set("speed", 2.0);
    throw std::runtime_error("refused");
  }),
               std::runtime_error);
  EXPECT_TRUE(host.undo().steps().empty());
  m->set("speed", 3.0);  // outside any step
  // Undoing "good" brings back 3.0, so the set outside any step was not recorded and the failed
  // recording left nothing open.
  host.undo().recordChanges("good", [&] { m->set("speed", 4.0); });
  ASSERT_EQ(host.undo().steps().size(), 1u);
  ASSERT_TRUE(host.undo().undo());
  EXPECT_EQ(m->get("speed", 0.0), 3.0);
}

TEST_F(HostTest, IoModelListsStandardConfigurableAndToolIoWithSettableValues) {
  auto io = host.programApiProvider()->getProgramApi()->getIoModel();
  const auto standardDigitalInputs = io->getIos([](const IoPtr& x) {
    return x->getType() == IoType::DIGITAL && x->getInterfaceType() == IoInterfaceType::STANDARD && x->isInput();
  });
  ASSERT_EQ(standardDigitalInputs.size(), 16u);
  EXPECT_EQ(standardDigitalInputs.front()->getDisplayName(), "standard_input_0");
  // An empty filter matches every IO: 78 in all.
  EXPECT_EQ(io->getIos({}).size(), 16u + 16 + 2 + 2 + 16 + 16 + 4 + 4 + 2);
  EXPECT_EQ(io->getIo("nope"), nullptr);

  auto out = std::dynamic_pointer_cast<DigitalIo>(io->getIo("standard_output_2"));
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->setValue(true));
  EXPECT_TRUE(out->getValue());
  auto in = std::dynamic_pointer_cast<DigitalIo>(io->getIo("standard_input_2"));
  // Writing to an input is refused; host.io() sets inputs from the robot's side.
  EXPECT_FALSE(in->setValue(true));  // inputs are the robot's
  host.io().setDigital("standard_input_2", true);
  EXPECT_TRUE(in->getValue());
  auto ai = std::dynamic_pointer_cast<AnalogIo>(io->getIo("standard_analog_input_1"));
  host.io().setAnalog("standard_analog_input_1", 4.5);
  EXPECT_DOUBLE_EQ(ai->getValue(), 4.5);

  // The configuration pairs names with types, and the system API reports back the same types.
  host.io().analogInputConfigure = IoConfigure{{"standard_analog_input_0", "standard_analog_input_1"}, {0, 1}};
  const auto conf = host.systemApi()->getStandardAnalogInputConfigure();
  EXPECT_EQ(conf.types, (std::vector<int>{0, 1}));
}

TEST_F(HostTest, SystemApiFollowsTheUnitSetting) {
  // The default unit type is metric until setUnitType changes it.
  EXPECT_EQ(host.systemApi()->getUnitType(), METRIC);
  host.setUnitType(IMPERIAL);
  EXPECT_EQ(host.systemApi()->getUnitType(), IMPERIAL);
  EXPECT_GT(host.systemApi()->getTcpMaxVelocity(), 0.0);
  EXPECT_EQ(host.systemApi()->getJointMaxVelocity().size(), 6u);
}

TEST_F(HostTest, MeshesAreRecordedAndPicturesResolve) {
  auto ui = host.viewApiProvider()->getUserInterfaceApi()->getUserInteraction();
  ui->getRenderInterface()->addMesh("Welding", 6, "/x/welding_gun.3ds", {0, 0, 0.1, 0, 0, 0});
  ASSERT_EQ(host.render().meshes.size(), 1u);
  EXPECT_EQ(host.render().meshes[0].type, 6);
  // Picture names resolve with or without a slash after "icon:", and also under "img:".
  for (const char* picture : {"icon:default_2_normal.png", "icon:/confirm_5_normal.png",
                              "icon:/popup_message_warning.png", "icon:node-planes.png", "img:node-comment.png"})
    EXPECT_FALSE(QPixmap(picture).isNull()) << picture;
  // Rendered at the sizes their manifest gives.
  EXPECT_EQ(QPixmap("icon:/popup_message_warning.png").size(), QSize(48, 48));
  EXPECT_EQ(QPixmap("icon:confirm_5_normal.png").size(), QSize(28, 28));
  EXPECT_FALSE(qobject_cast<QApplication*>(qApp)->styleSheet().isEmpty());
  // The host installs a style sheet and publishes its page area as the application's MainWindow
  // property.
  EXPECT_EQ(qApp->property("MainWindow").value<QWidget*>(), host.pageArea());
}

TEST_F(HostTest, KitCallOffTheGuiThreadIsReported) {
  std::vector<std::string> reports;
  // The previous handler is returned and restored afterwards, so the suite-wide check comes back;
  // meanwhile off-thread reports are only collected.
  auto previous = setOffThreadHandler([&](const std::string& what) { reports.push_back(what); });
  auto system = host.systemApi();
  // join finishes the thread before reports is read, which also makes its push visible to this
  // thread.
  std::thread([&] { system->getUnitType(); }).join();
  setOffThreadHandler(previous);
  ASSERT_EQ(reports.size(), 1u);
  // The report names the call that was made off the GUI thread.
  EXPECT_NE(reports[0].find("SystemApi::getUnitType"), std::string::npos);
}

}  // namespace
