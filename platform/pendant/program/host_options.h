#pragma once
// Command line of pendio-host.
#include <QStringList>
#include <optional>
#include <string>

#include "pendio/host/host.h"

namespace telm::pendio::host {

struct ProgramOptions {
  HostOptions host;
  std::vector<std::string> bundles;
  std::string screenshotDir;
  std::string screenshotWalk;  // a walk file run after the page pictures (needs screenshotDir)
  int dashboardPort = 29999;
  std::string controller;  // HOST:BASE
  std::string user;
  std::string password;    // handed to the robot link only; never printed
  bool listServices = false;
};

// Parses arguments (without argv[0]); on a bad command line returns none with the reason in error.
std::optional<ProgramOptions> parseProgramOptions(const QStringList& args, std::string& error);

extern const char* const kUsage;

}  // namespace telm::pendio::host
