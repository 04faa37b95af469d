// A small bundle for the host's tests: one program node service and two installation pages, built
// with pendio_add_bundle and linked against the kit's headers only.
#include <QLabel>
#include <QtGlobal>
#include <stdexcept>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <pendio/bundle_export.h>
#include <pendio/kit.h>

#include "test_bundle_api.h"

namespace {

using namespace telm::pendio;

// Installation page: a titled label and one number field bound to "speed" through the keyboard.
class TestInstallationView : public QWidget, public InstallationNodeView {
 public:
  TestInstallationView(ViewApiProviderPtr api, QString title, QColor colour)
      : api_(std::move(api)), title_(std::move(title)), colour_(colour) {}
  // Builds the label and field inside this widget, then adds itself to the parent's layout, so the
  // parent must already have one. The keyboard is registered only when user interaction is
  // available, and its callback reads the field's current text.
  void buildUi(QWidget* parent, InstallationNodeContributionPtr contribution) override {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(title_, this);
    // Object names "title" and "speed" let tests find these widgets.
    label->setObjectName("title");
    layout->addWidget(label);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("speed");
    layout->addWidget(edit_);
    layout->addStretch();
    // Without auto-fill the Window colour set below would not paint the background.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colour_);
    setPalette(p);
    parent->layout()->addWidget(this);
    auto ui = api_->getUserInterfaceApi()->getUserInteraction();
    if (ui) {
      std::weak_ptr<InstallationNodeContribution> node = contribution;
      ui->getKeyboardManager()->registerPositiveDoubleKeyboard(
          edit_, [this] { return edit_->text().toStdString(); },
          std::make_shared<DoubleRangeValidator>(0.0, 1000.0, true, false));
    }
  }
  // Public so tests can reach the field directly.
  QLineEdit* edit_ = nullptr;

 private:
  ViewApiProviderPtr api_;
  QString title_;
  QColor colour_;
};

class TestInstallationNode : public InstallationNodeContribution {
 public:
  // Binds both attributes to the model with defaults 250.0 and "first", and resets them only for a
  // NEW node. It records "created_as" so tests can tell a new node from a loaded one.
  TestInstallationNode(DataModelPtr model, InstallationCreationContextPtr context, std::string scriptLine)
      : model_(std::move(model)), scriptLine_(std::move(scriptLine)) {
    speed_.bind("speed", 250.0, model_);
    label_.bind("label", std::string("first"), model_);
    const bool fresh = context->getNodeCreationType() == NEW;
    if (fresh) {
      speed_.reset();
      label_.reset();
    }
    model_->set("created_as", std::string(fresh ? "NEW" : "LOAD"));
  }
  // Public counters let tests check how often the host opens and closes the view.
  void openView() override { ++opened; }
  void closeView() override { ++closed; }
  // The service passes in the line, so pages A and B emit distinct script.
  void generateScript(ScriptWriterPtr writer) override { writer->appendLine(scriptLine_); }
  PENDIO_ATTRIBUTE_ACCESSORS(double, speed)
  PENDIO_ATTRIBUTE_ACCESSORS(std::string, label)
  int opened = 0;
  int closed = 0;

 private:
  DataModelPtr model_;
  std::string scriptLine_;
  Attribute<double> speed_;
  Attribute<std::string> label_;
};

class TestInstallationService : public InstallationNodeService {
 public:
  TestInstallationService(std::string title, QColor colour, std::string scriptLine)
      : title_(std::move(title)), colour_(colour), scriptLine_(std::move(scriptLine)) {}
  std::string getTitle() override { return title_; }
  std::string getIcon() override { return "icon:default_2_normal.png"; }
  void configureContribution(InstallationContributionConfigurationPtr) override {}
  // The view has no parent until buildUi adds it to the host's layout.
  InstallationNodeViewPtr createView(ViewApiProviderPtr api) override {
    auto* view = new TestInstallationView(api, QString::fromStdString(title_), colour_);
    return InstallationNodeViewPtr(view, [](InstallationNodeView*) {});  // the widget tree owns it
  }
  InstallationNodeContributionPtr createInstallationNode(InstallationApiProviderPtr, InstallationNodeViewPtr,
                                                         DataModelPtr model,
                                                         InstallationCreationContextPtr context) override {
    return std::make_shared<TestInstallationNode>(model, context, scriptLine_);
  }

 private:
  std::string title_;
  QColor colour_;
  std::string scriptLine_;
};

class TestProgramView : public QWidget, public ProgramNodeView {
 public:
  void buildUi(QWidget* parent, ContributionProviderPtr<ProgramNodeContribution> provider) override {
    // The provider is kept public for tests to inspect.
    provider_ = std::move(provider);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Test program node", this));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor("#E8F3FF"));
    setPalette(p);
    parent->layout()->addWidget(this);
  }
  ContributionProviderPtr<ProgramNodeContribution> provider_;
};

class TestProgramNode : public ProgramNodeContribution {
 public:
  TestProgramNode(ProgramApiProviderPtr api, DataModelPtr model) : api_(std::move(api)), model_(std::move(model)) {}
  void openView() override {}
  void closeView() override {}
  std::string getTitle() override { return "Test node"; }
  bool isDefined() override { return true; }
  void generateScript(ScriptWriterPtr writer) override {
    // The installation page is found by its registration's "Name".
    const bool found = api_->getProgramApi()->getInstallationNode("TestPageA") != nullptr;
    // Emits program_node(found) or program_node(missing).
    writer->appendLine(std::string("program_node(") + (found ? "found" : "missing") + ")");
  }

 private:
  ProgramApiProviderPtr api_;
  DataModelPtr model_;
};

class TestProgramService : public ProgramNodeService {
 public:
  std::string getId() override { return "TestNode"; }
  std::string getTitle() override { return "Test node"; }
  std::string getIcon() override { return "img:node-comment.png"; }
  void configureContribution(ProgramContributionConfigurationPtr c) override { c->setChildrenAllowed(false); }
  ProgramNodeViewPtr createView(ViewApiProviderPtr) override {
    return ProgramNodeViewPtr(new TestProgramView, [](ProgramNodeView*) {});
  }
  ProgramNodeContributionPtr createNode(ProgramApiProviderPtr api, ProgramNodeViewPtr, DataModelPtr model,
                                        ProgramCreationContextPtr) override {
    return std::make_shared<TestProgramNode>(api, model);
  }
};

class Activator : public cppmicroservices::BundleActivator {
 public:
  // The starts counter rises before anything can fail. With PENDANT_TEST_BUNDLE_REFUSE set, the
  // throw comes after the program service is registered but before either page. The props map is
  // reused: only Name changes for page A, and page B also gets Version 2.
  void Start(cppmicroservices::BundleContext context) override {
    ++test_bundle::counters().starts;
    cppmicroservices::ServiceProperties props{{"Name", std::string("TestNode")},
                                              {"VendorName", std::string("telm-tests")},
                                              {"Version", 0}};
    context.RegisterService<ProgramNodeService>(std::make_shared<TestProgramService>(), props);
    if (qEnvironmentVariableIsSet("PENDANT_TEST_BUNDLE_REFUSE")) throw std::runtime_error("refused to start");
    props["Name"] = std::string("TestPageA");
    context.RegisterService<InstallationNodeService>(
        std::make_shared<TestInstallationService>("Page A", QColor("#FFF3E8"), "install_a()"), props);
    props["Name"] = std::string("TestPageB");
    props["Version"] = 2;
    context.RegisterService<InstallationNodeService>(
        std::make_shared<TestInstallationService>("Page B", QColor("#E8FFEA"), "install_b()"), props);
  }
  // Comparing stops with starts lets tests see the activator's lifecycle.
  void Stop(cppmicroservices::BundleContext) override { ++test_bundle::counters().stops; }
};

}  // namespace

// Declares the bundle and exports Activator so the framework can call Start and Stop.
CPPMICROSERVICES_INITIALIZE_BUNDLE
CPPMICROSERVICES_EXPORT_BUNDLE_ACTIVATOR(Activator)
