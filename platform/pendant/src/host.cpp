/*
 * Hosts plug-in bundles in a simulated pendant. Host builds the I/O model, data store, undo
 * manager and kit API objects, then turns each registered installation or program node service
 * into a page in a stacked widget. The kit objects check for the GUI thread and hand back state
 * that Host owns or shares. Calls into the plug-in run through guarded, so a throwing service
 * loses only its own page. showPage and showProgramNode close the view that leaves and open the
 * one that enters, and generateScript gathers installation lines before program lines for play and
 * the dashboard.
 */
#include "pendio/host/host.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QVariant>
#include <config/atomic_file.h>

#include "pendio/host/gui_thread.h"
#include "pendio/host/host_icon_font.h"
#include "pendio/host/host_resources.h"
#include "pendio/host/host_screen.h"

namespace telm::pendio::host {

namespace {

// ---- the kit objects the plug-in calls ----

class HostSystemApi : public SystemApi {
 public:
  // Holds references rather than copies, so getUnitType, getTcpMaxVelocity and the analog
  // configures read the Host's current options and live I/O model.
  HostSystemApi(const HostOptions& options, HostIoModel& io) : options_(options), io_(io) {}
  UnitType getUnitType() override {
    checkGuiThread("SystemApi::getUnitType");
    return options_.units;
  }
  // The simulated arm's limits: 180°/s and 360°/s² per joint, 8 m/s² at the tool; the tool's
  // speed limit is a host setting (2 m/s unless set).
  std::vector<double> getJointMaxVelocity() override {
    checkGuiThread("SystemApi::getJointMaxVelocity");
    // Six entries, one per joint, in radians per second.
    return std::vector<double>(6, 3.141592653589793);
  }
  std::vector<double> getJointMaxAcceleration() override {
    checkGuiThread("SystemApi::getJointMaxAcceleration");
    return std::vector<double>(6, 6.283185307179586);
  }
  double getTcpMaxVelocity() override {
    checkGuiThread("SystemApi::getTcpMaxVelocity");
    return options_.tcpMaxVelocity;
  }
  double getTcpMaxAcceleration() override {
    checkGuiThread("SystemApi::getTcpMaxAcceleration");
    return 8.0;
  }
  IoConfigure getStandardAnalogInputConfigure() override {
    checkGuiThread("SystemApi::getStandardAnalogInputConfigure");
    return io_.analogInputConfigure;
  }
  IoConfigure getStandardAnalogOutputConfigure() override {
    checkGuiThread("SystemApi::getStandardAnalogOutputConfigure");
    return io_.analogOutputConfigure;
  }

 private:
  const HostOptions& options_;
  HostIoModel& io_;
};

class HostProgramApi : public ProgramApi {
 public:
  // Shares ownership of the I/O model and undo manager, and reaches the Host for installation
  // nodes and the robot proxy in its options.
  HostProgramApi(Host& host, std::shared_ptr<HostIoModel> io, std::shared_ptr<HostUndoRedoManager> undo)
      : host_(host), io_(std::move(io)), undo_(std::move(undo)) {}
  InstallationNodeContributionPtr getInstallationNode(const std::string& typeName) override {
    checkGuiThread("ApplicationApi::getInstallationNode");
    // Null when no installation page has that name; installation pages are built first, so program
    // nodes created afterwards can find them.
    return host_.installationNode(typeName);
  }
  RobotProxyPtr getRobotProxy() override {
    checkGuiThread("ApplicationApi::getRobotProxy");
    return host_.options().robotProxy;
  }
  IoModelPtr getIoModel() override {
    checkGuiThread("ApplicationApi::getIoModel");
    return io_;
  }
  UndoRedoManagerPtr getUndoRedoManager() override {
    checkGuiThread("ProgramApi::getUndoRedoManager");
    return undo_;
  }

 private:
  Host& host_;
  std::shared_ptr<HostIoModel> io_;
  std::shared_ptr<HostUndoRedoManager> undo_;
};

class HostUserInterfaceApi : public UserInterfaceApi {
 public:
  // available_ refers to the Host's flag, so changing that flag later switches getUserInteraction
  // between the interaction and null without rebuilding this object.
  HostUserInterfaceApi(UserInteractionPtr interaction, const bool& available)
      : interaction_(std::move(interaction)), available_(available) {}
  UserInteractionPtr getUserInteraction() override {
    checkGuiThread("UserInterfaceApi::getUserInteraction");
    return available_ ? interaction_ : nullptr;
  }

 private:
  UserInteractionPtr interaction_;
  const bool& available_;
};

// One object serves as all three providers, and the installation and program APIs are the same
// HostProgramApi instance.
class HostApiProviders : public ViewApiProvider, public InstallationApiProvider, public ProgramApiProvider {
 public:
  HostApiProviders(SystemApiPtr system, UserInterfaceApiPtr ui, ProgramApiPtr program)
      : system_(std::move(system)), ui_(std::move(ui)), program_(std::move(program)) {}
  SystemApiPtr getSystemApi() override {
    checkGuiThread("getSystemApi");
    return system_;
  }
  UserInterfaceApiPtr getUserInterfaceApi() override {
    checkGuiThread("ViewApiProvider::getUserInterfaceApi");
    return ui_;
  }
  ApplicationApiPtr getInstallationApi() override {
    checkGuiThread("InstallationApiProvider::getInstallationApi");
    return program_;
  }
  ProgramApiPtr getProgramApi() override {
    checkGuiThread("ProgramApiProvider::getProgramApi");
    return program_;
  }

 private:
  SystemApiPtr system_;
  UserInterfaceApiPtr ui_;
  ProgramApiPtr program_;
};

// Tells a node factory whether the node is rebuilt from stored data (LOAD) or made fresh (NEW).
class CreationContext : public ProgramCreationContext, public InstallationCreationContext {
 public:
  explicit CreationContext(NodeCreationType type) : type_(type) {}
  NodeCreationType getNodeCreationType() override { return type_; }

 private:
  NodeCreationType type_;
};

// Keeps lines in call order; generateScript shares one collector across all nodes, so the output
// order follows the order nodes are visited.
class LineCollector : public ScriptWriter {
 public:
  void appendLine(const std::string& line) override {
    checkGuiThread("ScriptWriter::appendLine");
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

// Accepts the plug-in's settings and ignores them.
class ProgramConfiguration : public ProgramContributionConfiguration {
 public:
  void setChildrenAllowed(bool) override {}
  void setUserInsertable(bool) override {}
};

class ShownNodeProvider : public ContributionProvider<ProgramNodeContribution> {
 public:
  // Looks the page up by name on every call, so it always returns the node the tree currently
  // shows; null when the page is gone or has no nodes.
  ShownNodeProvider(Host& host, std::string pageName) : host_(host), pageName_(std::move(pageName)) {}
  ProgramNodeContributionPtr getContribution() override {
    checkGuiThread("ContributionProvider::getContribution");
    HostPage* page = host_.findPage(pageName_);
    if (page == nullptr || page->programNodes.empty()) return nullptr;
    // at() throws if shownNode is out of range rather than reading past the end.
    return page->programNodes.at(static_cast<size_t>(page->shownNode));
  }

 private:
  Host& host_;
  std::string pageName_;
};

// Runs a call into the plug-in; its exception is logged, not passed on.
template <typename F>
bool guarded(const std::string& what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    qWarning("%s failed: %s", what.c_str(), e.what());
  } catch (...) {
    qWarning("%s failed", what.c_str());
  }
  // False tells the caller to throw away what the call half-built.
  return false;
}

}  // namespace

// Order matters: the data store resolves I/O names through io_, the undo manager wraps the data
// store, and the interaction needs the keyboard and render objects made just before it.
Host::Host(HostOptions options) : options_(std::move(options)) {
  checkGuiThread("Host");
  initHostResources();
  modelPendantScreen(QSize(kScreenWidth, kScreenHeight));
  io_ = std::make_shared<HostIoModel>();
  data_ = std::make_unique<DataStore>(options_.dataFile,
                                      [io = io_](const std::string& name) { return io->getIo(name); });
  keyboard_ = std::make_shared<HostKeyboardManager>();
  render_ = std::make_shared<HostRenderInterface>();
  interaction_ = std::make_shared<HostUserInteraction>(keyboard_, render_);
  undo_ = std::make_shared<HostUndoRedoManager>(*data_);
  systemApi_ = std::make_shared<HostSystemApi>(options_, *io_);
  auto providers = std::make_shared<HostApiProviders>(
      systemApi_, std::make_shared<HostUserInterfaceApi>(interaction_, interactionAvailable_),
      std::make_shared<HostProgramApi>(*this, io_, undo_));
  viewProvider_ = providers;
  installationProvider_ = providers;
  programProvider_ = providers;

  pageArea_ = new QStackedWidget();
  pageArea_->setObjectName("pendio_page_area");
  pageArea_->setFixedSize(kPageWidth, kPageHeight);
  setMainWindow(pageArea_);  // the program puts its window there
  installHostIconFont();
}

Host::~Host() {
  // Closing the shown page first gives its node a closeView call before anything is torn down.
  if (shown_ >= 0) showPage(-1);
  data_->flush();
  // Bundles are stopped only after the pages, the page area and the MainWindow property have let
  // go of the objects they created.
  pages_.clear();  // the nodes go first; the plug-in's widgets go with the page area
  // The property is cleared only when it still points at this page area.
  if (qApp->property("MainWindow").value<QWidget*>() == pageArea_.data()) qApp->setProperty("MainWindow", QVariant());
  delete pageArea_.data();
  stopBundles();
}

void Host::setMainWindow(QWidget* window) {
  qApp->setProperty("MainWindow", QVariant::fromValue<QWidget*>(window));
}

// The new bundle registers its services into registry_, and buildPages then adds pages only for
// registrations not yet seen; the returned reference stays valid until stopBundles.
LoadedBundle& Host::loadBundle(const std::string& path) {
  checkGuiThread("Host::loadBundle");
  bundles_.push_back(std::make_unique<LoadedBundle>(path, registry_));
  buildPages();
  return *bundles_.back();
}

void Host::stopBundles() {
  // Stops bundles in reverse load order.
  while (!bundles_.empty()) {
    bundles_.back()->stop();
    bundles_.pop_back();
  }
}

void Host::buildPages() {
  checkGuiThread("Host::buildPages");
  const std::string installationId = cppmicroservices::ServiceInterfaceId<InstallationNodeService>();
  const std::string programId = cppmicroservices::ServiceInterfaceId<ProgramNodeService>();
  const std::vector<Registration> all = registry_.all();
  // Installation pages first: program nodes look them up while they are made.
  for (const auto* kind : {&installationId, &programId}) {
    for (const Registration& r : all) {
      if (r.interfaceId != *kind) continue;
      // An id is recorded before its page is built, so a registration whose page failed is not
      // retried on the next loadBundle.
      if (std::find(pagedRegistrations_.begin(), pagedRegistrations_.end(), r.id) != pagedRegistrations_.end())
        continue;
      pagedRegistrations_.push_back(r.id);
      // The kind is told apart by comparing addresses, not string contents.
      if (kind == &installationId)
        addInstallationPage(r);
      else
        addProgramPage(r);
    }
  }
}

QWidget* Host::newPageWidget() {
  auto* page = new QWidget(pageArea_);
  page->setObjectName("pendio_page");
  return page;
}

void Host::addInstallationPage(const Registration& r) {
  auto service = std::static_pointer_cast<InstallationNodeService>(r.service);
  HostPage page;
  page.name = r.property("Name");
  // A service named "Gripper" stores its node under "installation/Gripper"; LOAD is chosen when
  // the store already had that key.
  const std::string nodeKey = "installation/" + page.name;
  page.creation = data_->hadNode(nodeKey) ? LOAD : NEW;
  const bool ok = guarded("installation page " + page.name, [&] {
    page.title = service->getTitle();
    page.icon = service->getIcon();
    service->configureContribution(std::make_shared<InstallationContributionConfiguration>());
    page.installationView = service->createView(viewProvider_);
    page.installationNode = service->createInstallationNode(
        installationProvider_, page.installationView, data_->model(nodeKey),
        std::make_shared<CreationContext>(page.creation));
    page.widget = newPageWidget();
    new QVBoxLayout(page.widget);
    page.widget->layout()->setContentsMargins(0, 0, 0, 0);
    // The view is optional; without one the node still exists and takes part in script generation.
    if (page.installationView) page.installationView->buildUi(page.widget, page.installationNode);
  });
  if (!ok) {
    // page.widget may still be null if the throw came before newPageWidget, in which case the
    // delete does nothing; no page is stored and no signal is emitted.
    delete page.widget;
    return;
  }
  pageArea_->addWidget(page.widget);
  pages_.push_back(std::move(page));
  emit pageAdded(static_cast<int>(pages_.size()) - 1);
}

void Host::addProgramPage(const Registration& r) {
  auto service = std::static_pointer_cast<ProgramNodeService>(r.service);
  HostPage page;
  page.program = true;
  page.programService = service;
  page.name = r.property("Name");
  QWidget* nodeArea = nullptr;
  const bool ok = guarded("program page " + page.name, [&] {
    page.title = service->getTitle();
    page.icon = service->getIcon();
    service->configureContribution(std::make_shared<ProgramConfiguration>());
    page.programView = service->createView(viewProvider_);
    // At least one node is made: programNodes 0 gives one node under "program/<Name>/0", and 3
    // gives keys ending /0, /1 and /2, each choosing LOAD or NEW on its own.
    for (int i = 0; i < std::max(1, options_.programNodes); ++i) {
      const std::string nodeKey = "program/" + page.name + "/" + std::to_string(i);
      const NodeCreationType creation = data_->hadNode(nodeKey) ? LOAD : NEW;
      page.programCreations.push_back(creation);
      page.programNodes.push_back(service->createNode(programProvider_, page.programView,
                                                      data_->model(nodeKey),
                                                      std::make_shared<CreationContext>(creation)));
    }
    // The page's own creation type follows its first node.
    page.creation = page.programCreations.front();
    page.widget = newPageWidget();
    auto* row = new QHBoxLayout(page.widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    page.programTree = new QTreeWidget(page.widget);
    page.programTree->setObjectName("pendio_program_tree");
    page.programTree->setHeaderHidden(true);
    page.programTree->setFixedWidth(180);
    auto* root = new QTreeWidgetItem(page.programTree, QStringList(QObject::tr("Robot Program")));
    for (size_t i = 0; i < page.programNodes.size(); ++i) {
      // A null node falls back to the page title so the tree still gets one item per node.
      const std::string title = page.programNodes[i] ? page.programNodes[i]->getTitle() : page.title;
      new QTreeWidgetItem(root, QStringList(QString::fromStdString(title)));
    }
    page.programTree->expandAll();
    row->addWidget(page.programTree);
    nodeArea = new QWidget(page.widget);
    nodeArea->setObjectName("pendio_node_view");
    new QVBoxLayout(nodeArea);
    nodeArea->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(nodeArea, 1);
  });
  if (!ok) {
    delete page.widget;
    return;
  }
  pageArea_->addWidget(page.widget);
  pages_.push_back(std::move(page));
  // The stored copy is used from here on; the slot below captures the name and looks the page up
  // again on each change.
  HostPage& added = pages_.back();
  const std::string name = added.name;
  QTreeWidget* tree = added.programTree;
  // Selecting the first node's item before connecting means this initial selection does not call
  // showProgramNode.
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  connect(tree, &QTreeWidget::currentItemChanged, this, [this, name, tree](QTreeWidgetItem* item) {
    HostPage* p = findPage(name);
    if (p == nullptr || item == nullptr || item->parent() == nullptr) return;
    // Items were added in node order, so the child index is the index into programNodes.
    showProgramNode(*p, tree->topLevelItem(0)->indexOfChild(item));
  });
  // buildUi runs after the page is stored so ShownNodeProvider can find it; if it throws, the page
  // is kept without a view.
  if (added.programView)
    guarded("program view " + name, [&] {
      added.programView->buildUi(nodeArea, std::make_shared<ShownNodeProvider>(*this, name));
    });
  emit pageAdded(static_cast<int>(pages_.size()) - 1);
}

HostPage* Host::findPage(const std::string& name) {
  // Returns the first page with that name; names are not checked for duplicates.
  for (auto& p : pages_)
    if (p.name == name) return &p;
  return nullptr;
}

InstallationNodeContributionPtr Host::installationNode(const std::string& name) const {
  for (const auto& p : pages_)
    if (!p.program && p.name == name) return p.installationNode;
  return nullptr;
}

// For a program page only the node at shownNode gets the call, and a null node is skipped;
// exceptions are logged through guarded.
static void callView(HostPage& page, bool open) {
  guarded(std::string(open ? "openView" : "closeView") + " of " + page.name, [&] {
    if (page.program) {
      auto& node = page.programNodes.at(static_cast<size_t>(page.shownNode));
      if (node) open ? node->openView() : node->closeView();
    } else if (page.installationNode) {
      open ? page.installationNode->openView() : page.installationNode->closeView();
    }
  });
}

void Host::showPage(int index) {
  checkGuiThread("Host::showPage");
  if (shown_ >= 0 && shown_ < static_cast<int>(pages_.size())) callView(pages_[shown_], false);
  // Any index outside the pages, such as -1, leaves nothing shown, and pageShown is emitted with
  // -1.
  shown_ = (index >= 0 && index < static_cast<int>(pages_.size())) ? index : -1;
  if (shown_ >= 0) {
    pageArea_->setCurrentWidget(pages_[shown_].widget);
    callView(pages_[shown_], true);
  }
  emit pageShown(shown_);
}

void Host::showProgramNode(HostPage& page, int index) {
  // Ignores out-of-range indexes and a repeat of the shown node.
  if (index < 0 || index >= static_cast<int>(page.programNodes.size()) || index == page.shownNode) return;
  // On a hidden page only the index changes; the node is opened when showPage later shows the
  // page.
  const bool visible = shown_ >= 0 && &pages_[shown_] == &page;
  if (visible) callView(page, false);
  page.shownNode = index;
  if (visible) callView(page, true);
}

std::vector<std::string> Host::generateScript() {
  checkGuiThread("Host::generateScript");
  auto writer = std::make_shared<LineCollector>();
  // Installation nodes go first, then every program node page by page; lines a node appended
  // before throwing are kept.
  for (auto& p : pages_)
    if (!p.program && p.installationNode)
      guarded("generateScript of " + p.name, [&] { p.installationNode->generateScript(writer); });
  for (auto& p : pages_)
    for (auto& node : p.programNodes)
      if (node) guarded("generateScript of " + p.name, [&] { node->generateScript(writer); });
  scriptLines_ = writer->lines;
  return scriptLines_;
}

std::string Host::play() {
  std::string script;
  // Each line gets its own newline, so lines "a" and "b" become "a\nb\n".
  for (const auto& line : generateScript()) script += line + "\n";
  // A failed file write only warns; the script is still sent.
  if (!options_.scriptOut.empty() && !atomic_file::writeFileAtomically(options_.scriptOut, script))
    qWarning("cannot write the script to %s", options_.scriptOut.c_str());
  // With no scriptSender the play is reported as started.
  if (scriptSender && !scriptSender(script)) return "Failed to execute: play";
  return "Starting program";
}

// Only replies; nothing is halted here.
std::string Host::stop() { return "Stopped"; }

bool Host::startDashboard(quint16 port, std::string* error) {
  // The dashboard is made once; later calls reuse it and only try to listen again.
  if (dashboard_ == nullptr) {
    dashboard_ = new Dashboard(this);
    dashboard_->onCommand = [this](const std::string& command) {
      // Any command other than "play" is treated as stop.
      return command == "play" ? play() : stop();
    };
  }
  if (dashboard_->listen(port)) return true;
  if (error) *error = dashboard_->errorString().toStdString();
  return false;
}

}  // namespace telm::pendio::host
