#pragma once
// Every kit call belongs on the GUI thread; a call from elsewhere is reported here.
#include <functional>
#include <string>

namespace telm::pendio::host {

// Reports `what` when called off the application's GUI thread (or without an application).
void checkGuiThread(const char* what);

// What a report does: by default a warning; tests install a handler that fails the test.
// Set it before any kit object is used; returns the previous handler.
using OffThreadHandler = std::function<void(const std::string& what)>;
OffThreadHandler setOffThreadHandler(OffThreadHandler handler);

}  // namespace telm::pendio::host
