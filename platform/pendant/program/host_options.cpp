/*
 * Turns pendio-host's argument list into ProgramOptions in one pass, stopping at the first problem
 * with its reason in error. Apart from --list-services, every option takes the following argument
 * as its value; --bundle may repeat and collects every path, while the others keep the last value
 * given.
 */
#include "host_options.h"

namespace telm::pendio::host {

const char* const kUsage =
    "usage: pendio-host --bundle PATH [--data FILE] [--screenshot DIR [--screenshot-walk FILE]]\n"
    "                   [--dashboard-port N]\n"
    "                   [--controller HOST:BASE --user U --password P] [--units metric|imperial]\n"
    "                   [--program-nodes N] [--list-services] [--script-out FILE]\n";

std::optional<ProgramOptions> parseProgramOptions(const QStringList& args, std::string& error) {
  ProgramOptions o;
  // Parses a bounded integer for an option and fills error when the text is not a number or falls
  // outside [min, max]; 70000 for --dashboard-port is refused.
  auto number = [&](const QString& text, int min, int max, const char* what) -> std::optional<int> {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < min || v > max) {
      error = std::string(what) + " must be a number from " + std::to_string(min) + " to " +
              std::to_string(max);
      return std::nullopt;
    }
    return v;
  };
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == "--list-services") {
      o.listServices = true;
      continue;
    }
    // The value is taken before the option name is checked, so an unknown option that ends the
    // list is reported as missing a value.
    if (i + 1 >= args.size()) {
      error = "unknown option or missing value: " + a.toStdString();
      return std::nullopt;
    }
    const QString v = args[++i];
    const std::string s = v.toStdString();
    if (a == "--bundle") {
      o.bundles.push_back(s);
    } else if (a == "--data") {
      o.host.dataFile = s;
    } else if (a == "--screenshot") {
      o.screenshotDir = s;
    } else if (a == "--screenshot-walk") {
      o.screenshotWalk = s;
    } else if (a == "--script-out") {
      o.host.scriptOut = s;
    } else if (a == "--controller") {
      o.controller = s;
    } else if (a == "--user") {
      o.user = s;
    } else if (a == "--password") {
      o.password = s;
    } else if (a == "--units") {
      if (v != "metric" && v != "imperial") {
        error = "--units takes metric or imperial";
        return std::nullopt;
      }
      o.host.units = v == "imperial" ? IMPERIAL : METRIC;
    } else if (a == "--dashboard-port") {
      auto n = number(v, 0, 65535, "--dashboard-port");
      if (!n) return std::nullopt;
      o.dashboardPort = *n;
    } else if (a == "--program-nodes") {
      auto n = number(v, 1, 100, "--program-nodes");
      if (!n) return std::nullopt;
      o.host.programNodes = *n;
    } else {
      error = "unknown option: " + a.toStdString();
      return std::nullopt;
    }
  }
  // These checks run only after every argument is read, so the order of options does not matter;
  // the walk check comes before the bundle check.
  if (!o.screenshotWalk.empty() && o.screenshotDir.empty()) {
    error = "--screenshot-walk needs --screenshot DIR";
    return std::nullopt;
  }
  if (o.bundles.empty()) {
    error = "--bundle is required";
    return std::nullopt;
  }
  return o;
}

}  // namespace telm::pendio::host
