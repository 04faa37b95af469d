/*
 * Rewrites a seam's nodes so that a stopped run restarts a back-off distance before the stop,
 * along the move that was interrupted. restartFromStop finds the first node whose line matches the
 * stop. A Restart object, holding references to the node list, the stop and the robot, then
 * handles the two cases: the stop node ends an arc of three arc nodes, or it ends a line. Each
 * case validates the poses, gets back-off points from the rollback geometry using the robot's pose
 * interpolation, and solves joints for the moved start (and via) node with inverse kinematics. It
 * then erases the nodes before that start.
 */
#include "restart_back_off.h"

#include <cmath>
#include <exception>
#include <cstdint>
#include <string>

#include "logger/logger.h"
#include "rollback/rollback.h"
#include "weldingbusiness/weld_action_mapping.h"
#include "weldingbusiness/weld_seam_error.h"

namespace weldingbusiness {

namespace {

using Pose = std::vector<double>;

std::string stopLine(const StopParameters& stop) {
    return "the restart at line " + std::to_string(stop.line_number);
}

// A five-value pose fails with "<what> holds 5 values, not 6". NaN and infinity are refused as
// well.
void requireSixValues(const std::vector<double>& values, const std::string& what) {
    if (values.size() != 6)
        throw WeldSeamError(what + " holds " + std::to_string(values.size()) + " values, not 6");
    for (double v : values)
        if (!std::isfinite(v))
            throw WeldSeamError(what + " holds a value that is not a finite number");
}

// True when node f closes an arc group (three arc nodes, counted from the
// seam's start as the node loop groups them).
bool endsArcGroup(const std::vector<WeldNodeInfo>& nodes, std::size_t f) {
    // Groups from the seam's start. A non-arc node advances one place, and an arc node opens a
    // group of three that is skipped whole. Types Line, Arc, Arc, Arc with f=3: i reaches 1,
    // 1+2==3, and node 2 is an arc, so the result is true. With f=2, i jumps from 1 to 4 and the
    // result is false.
    std::size_t i = 0;
    while (i <= f) {
        if (nodes[i].node_type != WeldNodeType::ArcNode) {
            ++i;
            continue;
        }
        if (i + 2 == f) return nodes[i + 1].node_type == WeldNodeType::ArcNode;
        i += 3;
    }
    return false;
}

class Restart {
public:
    Restart(std::vector<WeldNodeInfo>& nodes, const StopParameters& stop, RobotKinematics& robot)
        : nodes_(nodes), stop_(stop), robot_(robot) {}

    // Called only when nodes_[f] is an arc node; restartFromStop picks this case from the type.
    void onArc(std::size_t f) {
        if (!endsArcGroup(nodes_, f))
            throw WeldSeamError(stopLine(stop_) +
                                " names an arc node that is not the end of an arc of three arc "
                                "nodes: the arc's start and via point are missing");
        WeldNodeInfo& start = nodes_[f - 2];
        WeldNodeInfo& middle = nodes_[f - 1];
        // The geometry gets the stop pose followed by the arc's taught start, via and end, and is
        // asked for two points. Only the start and via nodes have their vectors checked. The code
        // uses the first returned point as the new start and the second as the new via.
        const auto [ok, poses] =
            backOff({stop_.tcp_pose, start.tcp_pose, middle.tcp_pose, nodes_[f].tcp_pose}, 2,
                    {&start, &middle});
        if (!ok)
            throw WeldSeamError(stopLine(stop_) +
                                ": the back-off along the arc failed (degenerate arc)");
        if (stop_.rebound_distance == 0.0) {
            // No back-off: the arc starts again where the torch stopped, through
            // the middle of what is left of it.
            if (poses.empty())
                throw WeldSeamError(
                    stopLine(stop_) +
                    ": the stop lies at or past the end of the arc, nothing is left to weld on it");
            moveTo(start, stop_.tcp_pose);
            moveTo(middle, poses[0]);
        } else if (poses.size() >= 2) {
            moveTo(start, poses[0]);
            moveTo(middle, poses[1]);
        }
        // Otherwise the stop lies on the arc's start: the arc runs as taught.
        nodes_.erase(nodes_.begin(), nodes_.begin() + static_cast<std::ptrdiff_t>(f - 2));
    }

    void onLine(std::size_t f) {
        if (f == 0)
            throw WeldSeamError(
                stopLine(stop_) +
                " names the seam's first node: there is no move before it to back off along");
        WeldNodeInfo& start = nodes_[f - 1];
        // The stop pose, the line's start and the stop node's pose; one point is asked for, and it
        // becomes the new start.
        const auto [ok, poses] =
            backOff({stop_.tcp_pose, start.tcp_pose, nodes_[f].tcp_pose}, 1, {&start});
        // Unlike the arc, an empty result here is a NotAvailable failure, not a run as taught.
        if (!ok || poses.empty())
            throw WeldSeamError(stopLine(stop_) + ": the back-off along the line failed",
                                WeldSeamError::Kind::NotAvailable);
        moveTo(start, poses[0]);
        // The end of an arc that now starts the seam is a line's start point;
        // as an arc node it would swallow the two nodes after it.
        if (start.node_type == WeldNodeType::ArcNode) start.node_type = WeldNodeType::LineNode;
        // Keeps the moved start at index 0, with the stop node after it. With f=4, nodes 0 to 2
        // go.
        nodes_.erase(nodes_.begin(), nodes_.begin() + static_cast<std::ptrdiff_t>(f - 1));
    }

private:
    rollback::Result backOff(const std::vector<Pose>& points, int num,
                             std::vector<const WeldNodeInfo*> used) {
        // Validation runs before the geometry, so a malformed stop or node fails with a message
        // naming it. The negated comparison below also rejects NaN.
        requireSixValues(stop_.tcp_pose, stopLine(stop_) + ": the stop's tcp_pose");
        if (!(stop_.rebound_distance >= 0.0) || !std::isfinite(stop_.rebound_distance))
            throw WeldSeamError(stopLine(stop_) +
                                ": the back-off distance must be a number of at least 0");
        for (const WeldNodeInfo* node : used) {
            requireSixValues(node->tcp_pose, describeNode(*node) + ": its tcp_pose");
            requireSixValues(node->q, describeNode(*node) + ": its joint positions q");
        }
        requireSixValues(points.back(), stopLine(stop_) + ": the stopped node's tcp_pose");
        // The geometry swallows a failed controller call as "no back-off";
        // the caller must see the controller's failure instead.
        std::exception_ptr controller_failure;
        // Records only the first controller exception and rethrows it, so the geometry still
        // handles the failure its own way.
        const rollback back_off([this, &controller_failure](const Pose& p1, const Pose& p2, double alpha) {
            try {
                return robot_.interpolatePose(p1, p2, alpha);
            } catch (...) {
                if (!controller_failure) controller_failure = std::current_exception();
                throw;
            }
        });
        rollback::Result result = back_off.getRollbackPoints(points, stop_.rebound_distance, num);
        // The recorded controller error replaces the result only when the geometry reports
        // failure. A failure with no controller error comes back as is.
        if (!result.first && controller_failure) std::rethrow_exception(controller_failure);
        return result;
    }

    // The node takes the pose and the joints solved near its own.
    void moveTo(WeldNodeInfo& node, const Pose& pose) {
        std::vector<double> q;
        // Seeded with the node's own joints, so the solution is the one near them. The pose and
        // joints are replaced only after both checks pass, which leaves a node that fails
        // unchanged.
        const int code = robot_.ik(node.q, pose, q);
        if (code != 0 || q.size() != 6)
            throw WeldSeamError(
                describeNode(node) +
                    ": the backed-off pose cannot be reached (inverse kinematics " +
                    (code != 0 ? "code " + std::to_string(code) : "gave no six joint values") + ")",
                WeldSeamError::Kind::NotAvailable);
        node.tcp_pose = pose;
        node.q = std::move(q);
    }

    // References: a Restart must not outlive the vector, stop and robot it was built from, and
    // onArc/onLine erase from the caller's vector.
    std::vector<WeldNodeInfo>& nodes_;
    const StopParameters& stop_;
    RobotKinematics& robot_;
};

}  // namespace

void restartFromStop(std::vector<WeldNodeInfo>& nodes, const StopParameters& stop,
                     RobotKinematics* robot) {
    // Stop lines -1 and 1 leave the seam as taught.
    if (stop.line_number == -1 || stop.line_number == 1) return;
    std::size_t f = 0;
    while (f < nodes.size() && static_cast<std::int32_t>(nodes[f].line_no) != stop.line_number) ++f;
    if (f == nodes.size()) {
        LOG_ERROR("No stop line number project node was found.");
        return;
    }
    // The robot is required only once a matching node exists, so a missing link matters only for
    // an actual restart.
    if (!robot)
        throw WeldSeamError(
            stopLine(stop) +
                " needs the robot controller (inverse kinematics), which is not linked",
            WeldSeamError::Kind::NotAvailable);
    Restart restart(nodes, stop, *robot);
    // Every node type other than an arc is handled as the end of a line.
    if (nodes[f].node_type == WeldNodeType::ArcNode)
        restart.onArc(f);
    else
        restart.onLine(f);
}

}  // namespace weldingbusiness
