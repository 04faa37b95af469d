#pragma once
// torchd beside a benchmark: the real service on its fixed port, logged in to the simulated
// controller, and the plug-in's client of it.

#include <memory>

#include "client/weld_client.h"

namespace telm::bench {

// The service's port on 127.0.0.1.
int torchdPort();

// The plug-in's client options without the dashboard connection.
WeldClient::Options noDashboard();

// Starts torchd with the built-in curves and chooses the welding machine "M500"; the service
// runs while the result lives. Empty (with a message) when it did not start.
std::shared_ptr<void> startTorchd(const char* name);

}  // namespace telm::bench
