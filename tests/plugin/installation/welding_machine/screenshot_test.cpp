// pendio-host draws the "Welding Machine" page of the bundle.

#include <gtest/gtest.h>

#include "pendant_support.h"

TEST(WeldingMachineScreenshot, PageIsDrawnAtThePageAreaSize) {
    telm::test::expectPageScreenshot(PENDIO_HOST_PATH, WELDING_BUNDLE_PATH, "30WeldingMachineInstallationNode.png");
}
