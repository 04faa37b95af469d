#pragma once
// The seam list page as the pendant shows it: a kit Host with the real skill and layer pages and
// the welding program node, the node's view shown, seams stored through the view as the seam
// editor hands them over. Seams: a passing one and one whose line has a skill with speed 0.
#include <QList>
#include <QString>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <pendio/host/host.h>

#include "common/metatype/weld_flow.h"
#include "home/home_form.h"
#include "program/welding_program_node_contribution.h"
#include "program/welding_program_node_view.h"
#include "weld_manager/weld_model.h"

namespace seams_test {

// The registration names the pages are found under.
inline constexpr char kProgramName[] = "30WeldingProgramNodeContribution";
inline constexpr char kSpeedZero[] = "Node[3], Welding Speed cannot be 0.";

// A seam of an air move and a line of two points; `speed_zero` gives the line's end a skill with
// speed 0 (the line's first point carries no parameters).
WeldFlowInfo seam(const QString& name, bool speed_zero = false);

// Writes a host data file whose welding node stores the seams, given as (name, stored JSON value,
// selected): a value that is no seam makes a damaged one.
void writeSeamsFile(const QString& path, const std::vector<std::tuple<std::string, std::string, bool>>& seams);
// The stored JSON value of a seam.
std::string seamJson(const WeldFlowInfo& flow);

struct PageHost {
  explicit PageHost(telm::pendio::host::HostOptions options = {}, bool with_layers = true);

  telm::pendio::host::HostPage& programPage();
  // The node shown and its stored values.
  std::shared_ptr<WeldingProgramNodeContribution> node();
  std::shared_ptr<telm::pendio::host::StoredDataModel> data();
  std::vector<std::string> storedNames();
  std::vector<bool> storedFlags();
  // Stores the seams as the editor's confirmation does and shows the list.
  void addSeams(const QList<WeldFlowInfo>& seams);
  int undoSteps(const std::string& name = "set_projects");

  WeldModelPtr weld_model;
  std::unique_ptr<telm::pendio::host::Host> host;
  WeldingProgramNodeView* view = nullptr;
  HomeForm* home = nullptr;
};

}  // namespace seams_test
