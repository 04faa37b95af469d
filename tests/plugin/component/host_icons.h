#pragma once
// The host's pictures behind "icon:", as the pendant application offers them (rendered by the build).
#include <QDir>

inline void registerHostIcons() {
  static const bool registered = [] {
    QDir::addSearchPath("icon", TELM_HOST_ICON_DIR);
    return true;
  }();
  (void)registered;
}
