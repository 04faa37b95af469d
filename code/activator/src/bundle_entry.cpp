// The bundle's C entry points: its context slot and its activator.

#include <pendio/bundle_export.h>

#include "activator/activator.h"

CPPMICROSERVICES_INITIALIZE_BUNDLE
CPPMICROSERVICES_EXPORT_BUNDLE_ACTIVATOR(Activator)
