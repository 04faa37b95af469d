#pragma once
// Common ground of the placeholder pages the activator registers until each
// page lands: an empty titled page, a node that keeps its creation arguments,
// and a service that builds them and registers the node with the weld model.
// Each page replaces its own header (named after its node) and drops these.

#include <QCoreApplication>
#include <QString>
#include <memory>
#include <string>

#include <pendio/installation_node.h>
#include <pendio/program_node.h>

#include "weld_manager/weld_model.h"

namespace placeholder {

// The page's title, translated in the context "QObject".
inline QString translatedTitle(const char* title) { return QCoreApplication::translate("QObject", title); }

// Adds an empty page showing `title` to `parent`'s layout.
void addEmptyPage(QWidget* parent, const QString& title);

struct PageInfo {
    const char* title;
    const char* icon;
};

class InstallationView : public telm::pendio::InstallationNodeView {
public:
    explicit InstallationView(QString title) : title_(std::move(title)) {}
    void buildUi(QWidget* parent, telm::pendio::InstallationNodeContributionPtr) override {
        addEmptyPage(parent, title_);
    }

private:
    QString title_;
};

// A node (Base: the kit's contribution) keeping its creation arguments.
template <typename Base, typename ApiProviderPtr, typename ViewPtr, typename ContextPtr>
class Node : public Base {
public:
    Node(ApiProviderPtr api_provider, ViewPtr view, telm::pendio::DataModelPtr data_model, ContextPtr context,
         WeldModelPtr weld_model)
        : api_provider_(std::move(api_provider)),
          view_(std::move(view)),
          data_model_(std::move(data_model)),
          context_(std::move(context)),
          weld_model_(std::move(weld_model)) {}

protected:
    ApiProviderPtr api_provider_;
    ViewPtr view_;
    telm::pendio::DataModelPtr data_model_;
    ContextPtr context_;
    WeldModelPtr weld_model_;
};

class InstallationNode
    : public Node<telm::pendio::InstallationNodeContribution, telm::pendio::InstallationApiProviderPtr,
                  std::shared_ptr<telm::pendio::InstallationNodeView>, telm::pendio::InstallationCreationContextPtr> {
public:
    using Node::Node;
    void openView() override {}
    void closeView() override {}
    void generateScript(telm::pendio::ScriptWriterPtr) override {}
};

// Builds View and Node; the node is registered through `Register` once built.
template <typename Node, typename View, void (WeldModel::*Register)(const std::shared_ptr<Node>&)>
class InstallationService : public telm::pendio::InstallationNodeService {
public:
    InstallationService(WeldModelPtr weld_model, PageInfo info) : weld_model_(std::move(weld_model)), info_(info) {}
    std::string getTitle() override { return translatedTitle(info_.title).toStdString(); }
    std::string getIcon() override { return info_.icon; }
    void configureContribution(telm::pendio::InstallationContributionConfigurationPtr) override {}
    telm::pendio::InstallationNodeViewPtr createView(telm::pendio::ViewApiProviderPtr) override {
        return std::make_shared<View>(translatedTitle(info_.title));
    }
    telm::pendio::InstallationNodeContributionPtr createInstallationNode(
        telm::pendio::InstallationApiProviderPtr api_provider, telm::pendio::InstallationNodeViewPtr view,
        telm::pendio::DataModelPtr data_model, telm::pendio::InstallationCreationContextPtr context) override {
        auto node = std::make_shared<Node>(std::move(api_provider), std::dynamic_pointer_cast<View>(view),
                                           std::move(data_model), std::move(context), weld_model_);
        if (weld_model_) (weld_model_.get()->*Register)(node);
        return node;
    }

protected:
    WeldModelPtr weld_model_;
    PageInfo info_;
};

}  // namespace placeholder
