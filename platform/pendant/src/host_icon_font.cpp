#include "pendio/host/host_icon_font.h"

namespace telm::pendio::host {

// The UI kit's QIconFont and font file join here; until then the host installs no icon font.
void installHostIconFont() {}

}  // namespace telm::pendio::host
