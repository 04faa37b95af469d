#pragma once
// The host's pictures ("icon:" and "img:" search paths) and its plain application style sheet.
namespace telm::pendio::host {

// Registers the resources and search paths once per process; sets the host style sheet on the
// application when it is a QApplication.
void initHostResources();

}  // namespace telm::pendio::host
