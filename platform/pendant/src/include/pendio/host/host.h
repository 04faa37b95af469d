#pragma once
// The pendant host engine: loads bundles, makes their nodes and pages, keeps their data, answers
// their kit calls. Used in-process by tests and by the pendio-host program. GUI thread only.
#include <QObject>
#include <QPointer>
#include <QStackedWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pendio/installation_node.h>
#include <pendio/program_node.h>

#include "pendio/host/bundle_loader.h"
#include "pendio/host/dashboard.h"
#include "pendio/host/data_store.h"
#include "pendio/host/host_io_model.h"
#include "pendio/host/host_keyboard_manager.h"
#include "pendio/host/host_undo.h"
#include "pendio/host/host_user_interaction.h"
#include "pendio/host/service_registry.h"

class QTreeWidget;

namespace telm::pendio::host {

struct HostOptions {
  std::string dataFile;        // empty: data kept in memory only
  UnitType units = METRIC;
  double tcpMaxVelocity = 2.0; // the robot's tool speed limit, m/s
  int programNodes = 1;        // nodes made per program node service
  std::string scriptOut;       // where "play" writes the program's script; empty: nowhere
  RobotProxyPtr robotProxy;    // the logged-in robot link, or none
};

// One page of the page area: an installation page, or a program node service's tree and node view.
struct HostPage {
  std::string name;            // the registration's "Name"
  std::string title;
  std::string icon;
  bool program = false;
  NodeCreationType creation = NEW;
  QWidget* widget = nullptr;   // child of the page area
  InstallationNodeContributionPtr installationNode;
  InstallationNodeViewPtr installationView;
  ProgramNodeServicePtr programService;
  std::vector<ProgramNodeContributionPtr> programNodes;
  std::vector<NodeCreationType> programCreations;
  ProgramNodeViewPtr programView;
  QTreeWidget* programTree = nullptr;
  int shownNode = 0;
};

class Host : public QObject {
  Q_OBJECT
 public:
  // The modelled screen: a 12-inch teach pendant of 1280 x 800 pixels. The page list sits at its
  // left edge; the page area is the rest.
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 800;
  static constexpr int kPageListWidth = 200;
  static constexpr int kPageWidth = kScreenWidth - kPageListWidth;
  static constexpr int kPageHeight = kScreenHeight;

  explicit Host(HostOptions options = {});
  ~Host() override;

  // Loads and starts a bundle by path, then makes pages for what it registered. Throws BundleError.
  LoadedBundle& loadBundle(const std::string& path);
  // Stops every bundle (newest first) and withdraws their services. Pages stay as they are.
  void stopBundles();
  // Makes nodes and pages for registrations that have none yet (tests registering services
  // directly call it; loadBundle calls it itself).
  void buildPages();

  QStackedWidget* pageArea() const { return pageArea_; }
  std::vector<HostPage>& pages() { return pages_; }
  HostPage* findPage(const std::string& name);
  // Closes the shown page's view, shows the page, opens its view.
  void showPage(int index);
  int shownPage() const { return shown_; }
  // On a program page: closes the shown node's view, shows node `index`, opens its view.
  void showProgramNode(HostPage& page, int index);

  // The program's script: every installation node's lines, then every program node's.
  std::vector<std::string> generateScript();
  // The lines of the newest generateScript() (also the one "play" made).
  const std::vector<std::string>& scriptLines() const { return scriptLines_; }
  // Dashboard commands; "play" writes the script to scriptOut and sends it to a logged-in robot.
  std::string play();
  std::string stop();
  // Starts the dashboard on 127.0.0.1 (0: a free port). False with the reason on failure.
  bool startDashboard(quint16 port, std::string* error = nullptr);
  Dashboard* dashboard() const { return dashboard_; }
  // Sends script text to the robot (set by the program when it has a logged-in proxy).
  std::function<bool(const std::string&)> scriptSender;

  void setUnitType(UnitType unit) { options_.units = unit; }
  void setTcpMaxVelocity(double metresPerSecond) { options_.tcpMaxVelocity = metresPerSecond; }
  UnitType unitType() const { return options_.units; }
  // When false, getUserInteraction() answers none.
  void setUserInteractionAvailable(bool available) { interactionAvailable_ = available; }
  void setMainWindow(QWidget* window);

  ServiceRegistry& registry() { return registry_; }
  DataStore& data() { return *data_; }
  HostIoModel& io() { return *io_; }
  HostKeyboardManager& keyboard() { return *keyboard_; }
  HostUserInteraction& interaction() { return *interaction_; }
  HostRenderInterface& render() { return *render_; }
  HostUndoRedoManager& undo() { return *undo_; }
  const std::vector<std::unique_ptr<LoadedBundle>>& bundles() const { return bundles_; }
  const HostOptions& options() const { return options_; }
  // The live installation node registered under that "Name", or none.
  InstallationNodeContributionPtr installationNode(const std::string& name) const;

  // Kit objects handed to the plug-in.
  SystemApiPtr systemApi() const { return systemApi_; }
  ViewApiProviderPtr viewApiProvider() const { return viewProvider_; }
  InstallationApiProviderPtr installationApiProvider() const { return installationProvider_; }
  ProgramApiProviderPtr programApiProvider() const { return programProvider_; }

 signals:
  void pageAdded(int index);
  // After showPage (index -1: none shown).
  void pageShown(int index);

 private:
  void addInstallationPage(const Registration& r);
  void addProgramPage(const Registration& r);
  QWidget* newPageWidget();

  HostOptions options_;
  ServiceRegistry registry_;
  std::vector<std::unique_ptr<LoadedBundle>> bundles_;
  std::shared_ptr<HostIoModel> io_;
  std::unique_ptr<DataStore> data_;
  std::shared_ptr<HostKeyboardManager> keyboard_;
  std::shared_ptr<HostRenderInterface> render_;
  std::shared_ptr<HostUserInteraction> interaction_;
  std::shared_ptr<HostUndoRedoManager> undo_;
  SystemApiPtr systemApi_;
  ViewApiProviderPtr viewProvider_;
  InstallationApiProviderPtr installationProvider_;
  ProgramApiProviderPtr programProvider_;
  QPointer<QStackedWidget> pageArea_;
  std::vector<HostPage> pages_;
  std::vector<std::string> scriptLines_;
  std::vector<long> pagedRegistrations_;
  int shown_ = -1;
  bool interactionAvailable_ = true;
  Dashboard* dashboard_ = nullptr;
};

}  // namespace telm::pendio::host
