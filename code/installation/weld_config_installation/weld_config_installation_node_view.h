#pragma once
// The "Welding Config" page: external control (mode and the IO of each PLC
// request and answer) and the run-notification switch. GUI thread only.

#include <QWidget>
#include <array>
#include <memory>

#include <pendio/kit.h>

class QCheckBox;
class QComboBox;
class WeldConfigInstallationNode;

class WeldConfigInstallationNodeView : public QWidget, public telm::pendio::InstallationNodeView {
    Q_OBJECT
public:
    explicit WeldConfigInstallationNodeView(telm::pendio::ViewApiProviderPtr api_provider, QWidget* parent = nullptr);
    ~WeldConfigInstallationNodeView() override;

    void buildUi(QWidget* parent, telm::pendio::InstallationNodeContributionPtr contribution) override;
    // Shows the node's stored values.
    void updateDisplay();

    // One role list per port key, in the node's key order.
    static constexpr int kRoleCount = 8;
    QComboBox* roleBox(int role) const { return role_boxes_[role]; }
    QCheckBox* externalControlBox() const { return external_control_; }
    QComboBox* modeBox() const { return mode_; }
    QCheckBox* disableNotifyBox() const { return disable_notify_; }

private:
    void fillRoleBox(int role);
    void storeRole(int role);
    void storeMode();
    void switchExternalControl(bool on);
    void applyEnabling();

    telm::pendio::ViewApiProviderPtr api_provider_;
    std::weak_ptr<WeldConfigInstallationNode> node_;
    std::array<QComboBox*, kRoleCount> role_boxes_{};
    QCheckBox* external_control_ = nullptr;
    QComboBox* mode_ = nullptr;
    QCheckBox* disable_notify_ = nullptr;
};
