#pragma once
// A pendant cell whose program node talks to a scripted welding service, with the script's log
// folder in a temporary directory.
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include <pendio/script_writer.h>

#include "node_cell.h"
#include "script_service.h"

namespace script_test {

struct Lines : telm::pendio::ScriptWriter {
  void appendLine(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

class GenerationCell {
 public:
  // `client_port`: where the node's service client goes (0: the scripted service).
  explicit GenerationCell(int client_port = 0, telm::pendio::RobotProxyPtr robot = nullptr);
  ~GenerationCell();

  node_test::Cell& cell() { return *cell_; }
  std::shared_ptr<WeldingProgramNodeContribution> node() { return cell_->node(); }
  ScriptService& service() { return service_; }
  // The whole script of one generation.
  std::vector<std::string> generate();
  std::string logFile(const char* name) const;
  // Stores the seams, all selected, in this order.
  void setSeams(const std::vector<WeldFlowInfo>& seams);
  // The seam-list page's back-off switch and distance (mm).
  void setRetract(bool on, const QString& millimetres);

 private:
  ScriptService service_;
  QTemporaryDir logs_;
  std::unique_ptr<node_test::Cell> cell_;
};

// The multi-layer seam an operator builds: on the installation pages the skills "root" (150 A)
// and "cap" (220 A) and the default layout "two passes" with one pass on each; on the seam
// editor an air move, a multi-layer start (automatic mode), two lines, an air move and a
// multi-layer end, confirmed. The editor gives the multi-layer start no skill of its own. True
// when the node stored the seam.
bool buildMultiLayerSeam(node_test::Cell& cell, const std::string& name);

// A seam of examples/ as the plug-in stores it: currents in milliamperes, its laser nodes only
// when asked for.
WeldFlowInfo exampleSeam(const std::string& file, const std::string& name, bool laser = true);

// A scripted-service answer that passes the request on to torchd on its fixed port.
std::optional<nlohmann::json> forwardToTorchd(const nlohmann::json& params);

// The requests' "weld_flow_info" as flows.
std::vector<WeldFlowInfo> requestedFlows(ScriptService& service);

}  // namespace script_test
