#pragma once
// A pendant host with the plug-in's installation pages and the welding program node,
// registered directly, over a data file that survives a restart.
#include <QTemporaryDir>
#include <memory>
#include <string>

#include <pendio/host/host.h>

#include "program/welding_program_node_contribution.h"
#include "program/welding_program_node_view.h"
#include "weld_manager/weld_model.h"

namespace node_test {

class Cell {
 public:
  struct Options {
    int nodes = 1;
    bool laser = true;
    telm::pendio::RobotProxyPtr robot;
    WeldClientPtr client;  // default: a client of a closed port
    std::string stored_data;  // a host data file the cell starts from (copied); default: none
  };
  explicit Cell(Options options);
  Cell() : Cell(Options{}) {}
  ~Cell();

  // Saves the data file, drops the host and the model, and builds both again (LOAD).
  void restart();

  telm::pendio::host::Host& host() { return *host_; }
  telm::pendio::host::HostPage& page();
  std::shared_ptr<WeldingProgramNodeContribution> node(int index = 0);
  WeldingProgramNodeView* view();
  telm::pendio::DataModelPtr data(int index = 0);
  const WeldModelPtr& model() const { return model_; }
  std::string dataFile() const { return dir_.filePath("data.json").toStdString(); }
  // Names of the undo steps recorded so far.
  std::vector<std::string> steps() const;

 private:
  void start();

  Options options_;
  QTemporaryDir dir_;
  WeldModelPtr model_;
  std::unique_ptr<telm::pendio::host::Host> host_;
};

// A seam of one line node with the installation's custom skill: it passes every check.
WeldFlowInfo goodSeam(const std::string& name);
// A seam whose line node names a skill the library lacks: its check fails.
WeldFlowInfo badSeam(const std::string& name);

}  // namespace node_test
