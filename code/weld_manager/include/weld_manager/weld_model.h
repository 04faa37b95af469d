#pragma once
// WeldModel: the one object every service, page and view of the plug-in
// shares. It owns the welding-service client, knows the live installation
// nodes and the program-node contribution by weak reference, relays change
// notices as signals, caches the points a running program reports, shows the
// laser identify form and re-binds the skills, layouts and reference points
// that weld nodes refer to.
//
// Thread safety: everything runs on the GUI thread (the model's thread),
// except getWeldClientPtr (set once in the constructor) and
// setIdentifyFormVisible (it only posts to the model's thread). Must be owned
// by a shared pointer (createIdentifyForm hands one to the form).

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/weld_client.h"
#include "common/metatype/weld_flow.h"

class WeldParameterInstallationNode;
class WeldingMachineInstallationNode;
class MultilayerInstallationNode;
class LineLaserInstallationNode;
class WeldConfigInstallationNode;
class WeldingProgramNodeContribution;

using WeldParameterInstallationNodePtr = std::shared_ptr<WeldParameterInstallationNode>;
using WeldParameterInstallationNodeWeakPtr = std::weak_ptr<WeldParameterInstallationNode>;
using WeldingMachineInstallationNodePtr = std::shared_ptr<WeldingMachineInstallationNode>;
using WeldingMachineInstallationNodeWeakPtr = std::weak_ptr<WeldingMachineInstallationNode>;
using MultilayerInstallationNodePtr = std::shared_ptr<MultilayerInstallationNode>;
using MultilayerInstallationNodeWeakPtr = std::weak_ptr<MultilayerInstallationNode>;
using LineLaserInstallationNodePtr = std::shared_ptr<LineLaserInstallationNode>;
using LineLaserInstallationNodeWeakPtr = std::weak_ptr<LineLaserInstallationNode>;
using WeldConfigInstallationNodePtr = std::shared_ptr<WeldConfigInstallationNode>;
using WeldConfigInstallationNodeWeakPtr = std::weak_ptr<WeldConfigInstallationNode>;
using WeldingProgramNodeContributionPtr = std::shared_ptr<WeldingProgramNodeContribution>;
using WeldingProgramNodeContributionWeakPtr = std::weak_ptr<WeldingProgramNodeContribution>;

class WeldModel : public QObject, public std::enable_shared_from_this<WeldModel> {
    Q_OBJECT
public:
    // With the client of the service at 127.0.0.1:30302.
    WeldModel();
    // With a client of the caller's (tests).
    explicit WeldModel(WeldClientPtr client);
    ~WeldModel() override;

    WeldClientPtr getWeldClientPtr() const { return client_ptr_; }

    // The registry: weak references, empty once the object is gone.
    void setInsNodeSkillPtr(const WeldParameterInstallationNodePtr& node) { ins_node_skill_wptr_ = node; }
    void setInsNodeWeldMachinePtr(const WeldingMachineInstallationNodePtr& node) { ins_node_machine_wptr_ = node; }
    void setInsNodeMpPtr(const MultilayerInstallationNodePtr& node) { ins_node_mp_wptr_ = node; }
    void setInsNodeLaserPtr(const LineLaserInstallationNodePtr& node) { ins_laser_wptr_ = node; }
    void setInsNodeConfigPtr(const WeldConfigInstallationNodePtr& node) { ins_conifg_wptr_ = node; }
    // The most recent welding node; every node set here is also kept (weakly) among the live ones.
    void setProgramNodePtr(const WeldingProgramNodeContributionPtr& node);
    WeldParameterInstallationNodePtr getInsNodePtrSkill() const { return ins_node_skill_wptr_.lock(); }
    WeldingMachineInstallationNodePtr getInsNodePtrMachine() const { return ins_node_machine_wptr_.lock(); }
    MultilayerInstallationNodePtr getInsNodePtrMp() const { return ins_node_mp_wptr_.lock(); }
    LineLaserInstallationNodePtr getInsNodePtrLaser() const { return ins_laser_wptr_.lock(); }
    WeldConfigInstallationNodePtr getInsNodePtrConfig() const { return ins_conifg_wptr_.lock(); }
    WeldingProgramNodeContributionPtr getProgramNodePtr() const { return program_node_wptr_.lock(); }
    // Every welding node still alive, oldest first (installation changes re-link them all).
    std::vector<WeldingProgramNodeContributionPtr> getProgramNodes() const;
    // The node whose script was generated last: the stop reports of a run belong to it.
    void setScriptNodePtr(const WeldingProgramNodeContributionPtr& node) { script_node_wptr_ = node; }
    WeldingProgramNodeContributionPtr getScriptNodePtr() const { return script_node_wptr_.lock(); }

    // Notices: each emits its signal with the argument unchanged.
    void notifyInsCreate(bool is_new) { Q_EMIT sigInsReCreate(is_new); }
    void notifyInsSkillChanged(const QString& name) { Q_EMIT sigInsSkillNodeChanged(name); }
    void notifyInsMpChanged(const QString& name) { Q_EMIT sigInsMpNodeChanged(name); }
    void notifyInsWeldConfigChanged(const QString& uuid) { Q_EMIT sigInsWeldConfigChanged(uuid); }
    void setMonitorEventStart(bool start) { Q_EMIT sigMonitorEvent(start); }

    // Points reported by the running program, keyed by uuid.
    void addCachePoint(const RoadPointSimple& point);
    // Hands the cached points to the weld-config node in uuid order, then empties the cache.
    void applyCache();
    void clearCache() { global_cache_.clear(); }
    const QMap<QString, RoadPointSimple>& cachedPoints() const { return global_cache_; }

    // Replaces the laser identify form by a new hidden one under `parent`.
    void createIdentifyForm(QWidget* parent);
    // Any thread: shows the form once at its parent's centre, or hides it.
    void setIdentifyFormVisible(bool show, const QPoint& point);
    QWidget* identifyForm() const { return identify_form_; }

    // Re-bind one weld node; true when the node must count as changed. An
    // empty name or uuid checks every reference.
    bool adjustSkillParam(WeldNodeInfo& node, const QString& name);
    bool adjustMpParam(WeldNodeInfo& node, const QString& name);
    bool adjustCfgParam(WeldNodeInfo& node, const QString& uuid,
                        const std::map<std::string, RoadPointSimple>& flow_points);

Q_SIGNALS:
    void sigInsReCreate(bool is_new);
    void sigInsSkillNodeChanged(QString name);
    void sigInsMpNodeChanged(QString name);
    void sigInsWeldConfigChanged(QString uuid);
    void sigMonitorEvent(bool start);

private:
    WeldClientPtr client_ptr_;
    WeldParameterInstallationNodeWeakPtr ins_node_skill_wptr_;
    WeldingMachineInstallationNodeWeakPtr ins_node_machine_wptr_;
    MultilayerInstallationNodeWeakPtr ins_node_mp_wptr_;
    LineLaserInstallationNodeWeakPtr ins_laser_wptr_;
    WeldConfigInstallationNodeWeakPtr ins_conifg_wptr_;
    WeldingProgramNodeContributionWeakPtr program_node_wptr_;
    std::vector<WeldingProgramNodeContributionWeakPtr> program_nodes_;
    WeldingProgramNodeContributionWeakPtr script_node_wptr_;
    QMap<QString, RoadPointSimple> global_cache_;
    QPointer<QWidget> identify_form_;  // owned by its Qt parent
};

using WeldModelPtr = std::shared_ptr<WeldModel>;
