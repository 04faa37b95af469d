// pendio-host draws the "Welding Config" page of the bundle.

#include <gtest/gtest.h>

#include "pendant_support.h"

TEST(WeldConfigScreenshot, PageIsDrawnAtThePageAreaSize) {
    telm::test::expectPageScreenshot(PENDIO_HOST_PATH, WELDING_BUNDLE_PATH, "26WeldConfigInstallationNode.png");
}
