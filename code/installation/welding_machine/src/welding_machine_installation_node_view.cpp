#include "welding_machine/welding_machine_installation_node_view.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "welding_machine/welding_machine_installation_node.h"

WeldingMachineInstallationNodeView::WeldingMachineInstallationNodeView(telm::pendio::ViewApiProviderPtr provider)
    : provider_(std::move(provider)) {}

WeldingMachineInstallationNodeView::~WeldingMachineInstallationNodeView() = default;

void WeldingMachineInstallationNodeView::buildUi(QWidget* parent,
                                                 telm::pendio::InstallationNodeContributionPtr contribution) {
    node_ = std::dynamic_pointer_cast<WeldingMachineInstallationNode>(contribution);
    setObjectName(QStringLiteral("WeldingMachineInstallationNodeView"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QCoreApplication::translate("QObject", "Welding Machine"), this));
    layout->addStretch();
    if (parent && parent->layout()) parent->layout()->addWidget(this);  // the host's tree owns the page now
}

// The page's widgets arrive with its form; until then the values are only read.
void WeldingMachineInstallationNodeView::updateUnit() {}
void WeldingMachineInstallationNodeView::updateWeldType(int) {}
void WeldingMachineInstallationNodeView::updateWelderType(const QString&) {}
void WeldingMachineInstallationNodeView::updateWorkingMode(int) {}
void WeldingMachineInstallationNodeView::updateCommunication(int) {}
void WeldingMachineInstallationNodeView::updateIoNames() {}
void WeldingMachineInstallationNodeView::updateIVCurve() {}
void WeldingMachineInstallationNodeView::updateSetCurrent(double) {}
void WeldingMachineInstallationNodeView::updateSetVoltage(double) {}
