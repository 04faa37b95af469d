#pragma once
// The parent and the time of the panel's toasts.
#include "global/main_window.h"

namespace attribute_ui {

using welding::mainWindow;

// How long a toast of the panel and its forms stays.
inline constexpr int kToastMs = 3000;

}  // namespace attribute_ui
