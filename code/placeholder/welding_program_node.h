/*
 * Provides the "Welding" program node. The service builds an empty view and a contribution that
 * keeps its creation arguments, reports itself defined and writes no script. Each contribution it
 * creates is handed to the weld model through setProgramNodePtr, so the model holds the most
 * recently created one.
 */
#pragma once
// Placeholder of the welding program node: service, contribution and an
// empty view. The program node replaces this file.

#include "placeholder_base.h"

class WeldingProgramNodeView : public telm::pendio::ProgramNodeView {
public:
    // Shows only a centred translated "Welding" label; the contribution provider is ignored.
    void buildUi(QWidget* parent,
                 telm::pendio::ContributionProviderPtr<telm::pendio::ProgramNodeContribution>) override {
        placeholder::addEmptyPage(parent, placeholder::translatedTitle("Welding"));
    }
};

class WeldingProgramNodeContribution
    : public placeholder::Node<telm::pendio::ProgramNodeContribution, telm::pendio::ProgramApiProviderPtr,
                               std::shared_ptr<WeldingProgramNodeView>, telm::pendio::ProgramCreationContextPtr> {
public:
    using Node::Node;
    void openView() override {}
    void closeView() override {}
    std::string getTitle() override { return placeholder::translatedTitle("Welding").toStdString(); }
    // Always reports defined, so the node never blocks the program for missing settings.
    bool isDefined() override { return true; }
    void generateScript(telm::pendio::ScriptWriterPtr) override {}
};

class WeldingProgramNodeService : public telm::pendio::ProgramNodeService {
public:
    explicit WeldingProgramNodeService(WeldModelPtr weld_model) : weld_model_(std::move(weld_model)) {}
    // The id is fixed and untranslated, unlike the title, which follows the current language.
    std::string getId() override { return "Welding"; }
    std::string getTitle() override { return placeholder::translatedTitle("Welding").toStdString(); }
    std::string getIcon() override { return "img:node-comment.png"; }
    void configureContribution(telm::pendio::ProgramContributionConfigurationPtr) override {}
    telm::pendio::ProgramNodeViewPtr createView(telm::pendio::ViewApiProviderPtr) override {
        return std::make_shared<WeldingProgramNodeView>();
    }
    telm::pendio::ProgramNodeContributionPtr createNode(telm::pendio::ProgramApiProviderPtr api_provider,
                                                        telm::pendio::ProgramNodeViewPtr view,
                                                        telm::pendio::DataModelPtr data_model,
                                                        telm::pendio::ProgramCreationContextPtr context) override {
        // The view is cast down to WeldingProgramNodeView; a view of another type arrives in the
        // node as null.
        auto node = std::make_shared<WeldingProgramNodeContribution>(
            std::move(api_provider), std::dynamic_pointer_cast<WeldingProgramNodeView>(view), std::move(data_model),
            std::move(context), weld_model_);
        // Without a weld model the node is still returned, only unregistered.
        if (weld_model_) weld_model_->setProgramNodePtr(node);
        return node;
    }

private:
    WeldModelPtr weld_model_;
};
