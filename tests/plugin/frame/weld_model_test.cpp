// The weld model hub over the placeholder nodes: re-binding, the registry,
// the point cache, notices and the identify form.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QWidget>
#include <functional>
#include <thread>

#include "identifyform.h"
#include "multilayer_installation_node.h"
#include "qt_wait.h"
#include "weld_config_installation_node.h"
#include "weld_manager/weld_model.h"
#include "weld_parameter_installation_node.h"

namespace {

using frame_test::waitFor;

// Each test's model wraps a client on port 1 with the dashboard off; none of these tests check any
// reply from that client.
WeldModelPtr makeModel() {
    WeldClient::Options options;
    options.connect_dashboard = false;
    return std::make_shared<WeldModel>(std::make_shared<WeldClient>("127.0.0.1", 1, options));
}

// Creates a node the way the host does: through its service.
template <typename Node, typename Service>
std::shared_ptr<Node> createNode(const WeldModelPtr& model) {
    // The service is a local that is destroyed on return, while the node it created lives on. The
    // dynamic_pointer_cast yields null if the service returns a node of another type. The registry
    // test shows that creating the node also registers it with the model.
    Service service(model);
    return std::dynamic_pointer_cast<Node>(service.createInstallationNode(nullptr, nullptr, nullptr, nullptr));
}

CraftParam skill(const std::string& uuid, const std::string& name) {
    CraftParam s;
    s.uuid = uuid;
    s.name = name;
    return s;
}

LayersParameter layout(const std::string& uuid, const std::string& name) {
    LayersParameter l{};
    l.uuid = uuid;
    l.name = name;
    return l;
}

// Only the first pose element is set, so the cache test can tell successive reports for the same
// uuid apart by x alone.
RoadPointSimple point(const std::string& uuid, const std::string& name, double x = 0.0) {
    RoadPointSimple p;
    p.uuid = uuid;
    p.name = name;
    p.tcp_pose = {x, 0, 0, 0, 0, 0};
    return p;
}

// The fixture libraries hold skills s1 "Root" and s2 "Fill", layouts l1 "V6" and l2 "Fillet", and
// points p1 and p2. The adjust cases below rely on these exact uuids and names.
class WeldModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        skills_->addSkillParam(skill("s1", "Root"));
        skills_->addSkillParam(skill("s2", "Fill"));
        layers_->addLayer(layout("l1", "V6"));
        layers_->addLayer(layout("l2", "Fillet"));
        config_->addPt(point("p1", "ref one"));
        config_->addPt(point("p2", "ref two"));
    }

    // Declared first because the node initializers below use it, and members are initialized in
    // declaration order.
    WeldModelPtr model_ = makeModel();
    std::shared_ptr<WeldParameterInstallationNode> skills_ =
        createNode<WeldParameterInstallationNode, WeldParameterInstallationNodeService>(model_);
    std::shared_ptr<MultilayerInstallationNode> layers_ =
        createNode<MultilayerInstallationNode, MultilayerInstallationNodeService>(model_);
    std::shared_ptr<WeldConfigInstallationNode> config_ =
        createNode<WeldConfigInstallationNode, WeldConfigInstallationNodeService>(model_);
};

// Each case arranges one node, calls adjust as many times as there are results, and optionally
// checks the node afterward.
struct AdjustCase {
    const char* what;
    std::function<void(WeldModelTest&, WeldNodeInfo&)> setup;  // arranges the node and the libraries
    std::function<bool(WeldModel&, WeldNodeInfo&)> adjust;
    std::vector<bool> results;  // of consecutive calls
    std::function<bool(WeldModelTest&, const WeldNodeInfo&)> after = nullptr;
};

// Makes gtest print a failing parameter by its description instead of a raw byte dump.
void PrintTo(const AdjustCase& c, std::ostream* out) { *out << c.what; }

// The accessors expose the protected node pointers to the free lambdas in the cases, which
// static_cast the fixture reference to reach them.
class WeldModelAdjustTest : public WeldModelTest, public ::testing::WithParamInterface<AdjustCase> {
public:
    std::shared_ptr<WeldParameterInstallationNode>& skills() { return skills_; }
    std::shared_ptr<MultilayerInstallationNode>& layers() { return layers_; }
    std::shared_ptr<WeldConfigInstallationNode>& config() { return config_; }
};

// An empty name asks about the node's own binding. A name that differs from the node's current one
// leaves the node untouched, as the "other skill's name" and "asked with the new name" cases show.
auto bySkill(const char* name) {
    return [name](WeldModel& m, WeldNodeInfo& n) { return m.adjustSkillParam(n, name); };
}
auto byLayout(const char* name) {
    return [name](WeldModel& m, WeldNodeInfo& n) { return m.adjustMpParam(n, name); };
}
// The flow map holds the node's own points; the offset case shows that a reference found there is
// not counted as removed.
auto byPoint(const char* uuid, std::map<std::string, RoadPointSimple> flow = {}) {
    return [uuid, flow](WeldModel& m, WeldNodeInfo& n) { return m.adjustCfgParam(n, uuid, flow); };
}
auto withSkill(const std::string& uuid, const std::string& name) {
    return [=](WeldModelTest&, WeldNodeInfo& n) { n.skill_param_ptr = std::make_shared<CraftParam>(skill(uuid, name)); };
}
// MultiLayerStartup is the default because adjustMpParam leaves other node types alone (the "not a
// multi-layer start" case).
auto withLayout(const std::string& uuid, const std::string& name, WeldNodeType type = WeldNodeType::MultiLayerStartup) {
    return [=](WeldModelTest&, WeldNodeInfo& n) {
        n.node_type = type;
        n.multi_channel_parameters.layers_parameter_ptr = std::make_shared<LayersParameter>(layout(uuid, name));
    };
}
auto globalPoint(const std::string& id) {
    return [=](WeldModelTest&, WeldNodeInfo& n) { n.laser_point_ids[Intersection_OutPut_Global_Point] = id; };
}
auto offsetRefs(const std::string& ref1, const std::string& ref2) {
    return [=](WeldModelTest&, WeldNodeInfo& n) {
        n.node_type = WeldNodeType::OffsetNode;
        n.offset_ref_pts = {{"ref_pt1", ref1}, {"ref_pt2", ref2}};
    };
}
auto skillNamed(const char* name) {
    return [name](WeldModelTest&, const WeldNodeInfo& n) { return n.skill_param_ptr && n.skill_param_ptr->name == name; };
}

// Repeating adjust on the same node shows whether the first call settled it. {true, false} means
// it was fixed once; {true, true} means it changes at every call, as for a deleted skill or an
// unknown layout.
TEST_P(WeldModelAdjustTest, Case) {
    const AdjustCase& c = GetParam();
    WeldNodeInfo node;
    c.setup(*this, node);
    std::vector<bool> results;
    for (size_t i = 0; i < c.results.size(); ++i) results.push_back(c.adjust(*model_, node));
    EXPECT_EQ(results, c.results);
    if (c.after) {
        EXPECT_TRUE(c.after(*this, node));
    }
}

// The node is bound to s1 "Root", and then the library entry s1 is renamed, so the uuid still
// matches but the name no longer does.
const auto renameLibrarySkill = [](WeldModelTest& t, WeldNodeInfo& n) {
    withSkill("s1", "Root")(t, n);
    static_cast<WeldModelAdjustTest&>(t).skills()->getSkillParamByUuid("s1")->name = "Root pass";
};

// Cases are named case0, case1 and so on by index, because the descriptions contain spaces, which
// gtest test names do not allow.
INSTANTIATE_TEST_SUITE_P(
    Adjust, WeldModelAdjustTest,
    ::testing::Values(
        // Skills.
        AdjustCase{"skill renamed in the library: re-bound by uuid", renameLibrarySkill, bySkill(""), {true, false},
                   skillNamed("Root pass")},
        AdjustCase{"skill renamed, asked with the new name: left alone", renameLibrarySkill, bySkill("Root pass"),
                   {false}, skillNamed("Root")},
        AdjustCase{"skill known by name only: re-bound by name", withSkill("gone", "Fill"), bySkill(""), {true, false},
                   [](WeldModelTest& t, const WeldNodeInfo& n) {
                       // Compares pointers, so the node must now share the library's own object
                       // rather than a copy with the same name.
                       return n.skill_param_ptr == static_cast<WeldModelAdjustTest&>(t).skills()->getSkillParam("Fill");
                   }},
        AdjustCase{"other skill's name: not this node's business", withSkill("s1", "Root"), bySkill("Fill"), {false}},
        AdjustCase{"custom skill with a uuid: uuid cleared once", withSkill("c1", "Custom Skill"), bySkill(""),
                   {true, false},
                   [](WeldModelTest&, const WeldNodeInfo& n) { return n.skill_param_ptr->uuid.empty(); }},
        AdjustCase{"deleted skill: changed at every call", withSkill("x", "Deleted"), bySkill(""), {true, true}},
        AdjustCase{"no skill, or an unnamed one", withSkill("s1", ""), bySkill(""), {false}},
        AdjustCase{"no skill node",
                   [](WeldModelTest& t, WeldNodeInfo& n) {
                       withSkill("x", "Deleted")(t, n);
                       // Resetting the fixture's pointer destroys the skill node; the registry
                       // then yields null, and the adjust call reports no change.
                       static_cast<WeldModelAdjustTest&>(t).skills().reset();
                   },
                   bySkill(""), {false}},
        // Layouts.
        AdjustCase{"layout by uuid", withLayout("l1", "old name"), byLayout(""), {true, false}},
        AdjustCase{"layout by name", withLayout("lost", "Fillet"), byLayout(""), {true, false}},
        AdjustCase{"unknown layout: changed at every call", withLayout("lost", "Gone"), byLayout(""), {true, true}},
        AdjustCase{"other layout's name", withLayout("l1", "V6"), byLayout("Fillet"), {false}},
        AdjustCase{"not a multi-layer start", withLayout("lost", "Gone", WeldNodeType::LineNode), byLayout(""),
                   {false}},
        // Reference points.
        AdjustCase{"global point known", globalPoint("p1"), byPoint(""), {false}},
        AdjustCase{"global point removed", globalPoint("p9"), byPoint(""), {true, true}},
        AdjustCase{"global point, another uuid asked", globalPoint("p9"), byPoint("p1"), {false}},
        AdjustCase{"offset: own flow point and a removed reference", offsetRefs("f1", "p9"),
                   byPoint("", {{"f1", point("f1", "own")}}), {true}},
        AdjustCase{"offset: both references known", offsetRefs("p1", "p2"), byPoint(""), {false}},
        AdjustCase{"offset: removed reference, another uuid asked", offsetRefs("p1", "p9"), byPoint("p1"), {false}},
        AdjustCase{"no config node",
                   [](WeldModelTest& t, WeldNodeInfo& n) {
                       globalPoint("p9")(t, n);
                       // Same as the skill case: with the config node gone, even a removed global
                       // point produces no change.
                       static_cast<WeldModelAdjustTest&>(t).config().reset();
                   },
                   byPoint(""), {false}}),
    [](const ::testing::TestParamInfo<AdjustCase>& info) { return "case" + std::to_string(info.index); });

// The registry does not keep nodes alive: once the fixture drops a node, its entry reads null. A
// newly created config node takes over the config entry, and no machine node is ever created here.
TEST_F(WeldModelTest, RegistryEntriesLapseWithTheirNodes) {
    EXPECT_EQ(model_->getInsNodePtrSkill(), skills_);
    EXPECT_EQ(model_->getInsNodePtrMp(), layers_);
    EXPECT_EQ(model_->getInsNodePtrConfig(), config_);
    EXPECT_EQ(model_->getInsNodePtrMachine(), nullptr);
    skills_.reset();
    layers_.reset();
    EXPECT_EQ(model_->getInsNodePtrSkill(), nullptr);
    EXPECT_EQ(model_->getInsNodePtrMp(), nullptr);
    auto replacement = createNode<WeldConfigInstallationNode, WeldConfigInstallationNodeService>(model_);
    EXPECT_EQ(model_->getInsNodePtrConfig(), replacement);
}

// The cache is keyed by uuid, so a later report for p1 replaces the earlier one. applyCache
// empties the cache whether or not a config node exists, and updates only the points that node
// already has.
TEST_F(WeldModelTest, ApplyCacheUpdatesTheConfigNodeInUuidOrderAndEmpties) {
    model_->addCachePoint(point("p2", "ignored", 2.0));
    model_->addCachePoint(point("p1", "ignored", 1.0));
    model_->addCachePoint(point("unknown", "dropped", 9.0));
    model_->addCachePoint(point("p1", "ignored", 1.5));  // replaces the earlier report
    // The keys come out sorted by uuid, not in insertion order: p2, p1, unknown were added but
    // list as p1, p2, unknown.
    EXPECT_EQ(model_->cachedPoints().keys(), (QList<QString>{"p1", "p2", "unknown"}));
    model_->applyCache();
    EXPECT_TRUE(model_->cachedPoints().isEmpty());
    EXPECT_EQ(config_->getPtByUuid("p1").tcp_pose[0], 1.5);
    EXPECT_EQ(config_->getPtByUuid("p1").name, "ref one");  // only pose, joints and offset change
    EXPECT_EQ(config_->getPtByUuid("p2").tcp_pose[0], 2.0);
    // The "unknown" report is dropped rather than added as a new point.
    EXPECT_EQ(config_->getAllPt().size(), 2u);

    config_.reset();
    model_->addCachePoint(point("p1", "", 7.0));
    model_->applyCache();
    EXPECT_TRUE(model_->cachedPoints().isEmpty());
}

// The spies are read without any wait, so each notice emits its signal before the call returns.
// Every notice emits exactly once and carries its argument through.
TEST_F(WeldModelTest, NoticesReachTheirSignals) {
    QSignalSpy recreate(model_.get(), &WeldModel::sigInsReCreate);
    QSignalSpy skill(model_.get(), &WeldModel::sigInsSkillNodeChanged);
    QSignalSpy layer(model_.get(), &WeldModel::sigInsMpNodeChanged);
    QSignalSpy config(model_.get(), &WeldModel::sigInsWeldConfigChanged);
    QSignalSpy monitor(model_.get(), &WeldModel::sigMonitorEvent);
    model_->notifyInsCreate(true);
    model_->notifyInsSkillChanged("Root");
    model_->notifyInsMpChanged("V6");
    model_->notifyInsWeldConfigChanged("p1");
    model_->setMonitorEventStart(false);
    ASSERT_EQ(recreate.count(), 1);
    EXPECT_TRUE(recreate.at(0).at(0).toBool());
    ASSERT_EQ(skill.count(), 1);
    EXPECT_EQ(skill.at(0).at(0).toString(), "Root");
    ASSERT_EQ(layer.count(), 1);
    EXPECT_EQ(layer.at(0).at(0).toString(), "V6");
    ASSERT_EQ(config.count(), 1);
    EXPECT_EQ(config.at(0).at(0).toString(), "p1");
    ASSERT_EQ(monitor.count(), 1);
    EXPECT_FALSE(monitor.at(0).at(0).toBool());
}

// Passes once a model has been built by the fixture; QMetaType::type returns UnknownType for a
// name that was never registered.
TEST_F(WeldModelTest, MetaTypesAreRegisteredByName) {
    for (const char* name : {"WeldFlowInfo", "RoadPointSimple", "WeldNodeType"})
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
}

TEST_F(WeldModelTest, IdentifyFormShownOnceAtItsParentsCentre) {
    QWidget window;
    window.resize(800, 600);
    auto* parent = new QWidget(&window);
    parent->setGeometry(100, 50, 400, 300);
    window.show();
    model_->setIdentifyFormVisible(true, {});  // no form yet: nothing happens
    // The form is created hidden; only setIdentifyFormVisible shows it.
    model_->createIdentifyForm(parent);
    QWidget* form = model_->identifyForm();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());

    // Asked from another thread: the work runs on the model's thread.
    std::thread([&] { model_->setIdentifyFormVisible(true, QPoint(1, 1)); }).join();
    ASSERT_TRUE(waitFor([&] { return form->isVisible(); }));
    // The point passed in is not where the form ends up. It lands on the centre of the parent's
    // geometry: QRect(100,50,400,300) has right 499 and bottom 349, so the centre is (299,199).
    EXPECT_EQ(form->pos(), parent->geometry().center());
    form->move(5, 5);
    model_->setIdentifyFormVisible(true, {});
    // A predicate that never holds makes waitFor a fixed pause, giving any queued call time to run
    // before the position is checked.
    waitFor([] { return false; }, 50);
    EXPECT_EQ(form->pos(), QPoint(5, 5));  // already shown: left where it is

    // The form's own close button hides it without deleting it.
    form->findChild<QPushButton*>("pbn_close")->click();
    EXPECT_TRUE(waitFor([&] { return !form->isVisible(); }));

    // A second form replaces the first, which is deleted on the next turn.
    QPointer<QWidget> first = form;
    model_->createIdentifyForm(parent);
    EXPECT_NE(model_->identifyForm(), first.data());
    EXPECT_TRUE(waitFor([&] {
        // Flushes pending deferred deletes on each poll so that the old form's deletion is
        // delivered while waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return first.isNull();
    }));
}

// This model lives on the stack, with no shared_ptr owning it. createIdentifyForm is expected to
// throw std::bad_weak_ptr, which is what shared_from_this throws on such an object.
TEST(WeldModelOwnership, IdentifyFormNeedsSharedOwnership) {
    WeldClient::Options options;
    options.connect_dashboard = false;
    WeldModel unowned(std::make_shared<WeldClient>("127.0.0.1", 1, options));
    QWidget parent;
    EXPECT_THROW(unowned.createIdentifyForm(&parent), std::bad_weak_ptr);
}

}  // namespace
