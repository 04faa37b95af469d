// pendio-host draws the "Welding Machine" page of the bundle.

#include <gtest/gtest.h>

#include "pendant_support.h"

namespace {

TEST(WeldingMachineScreenshot, PageIsDrawnAtThePageAreaSize) {
    std::string error;
    const QImage image =
        telm::test::pageScreenshot(PENDIO_HOST_PATH, WELDING_BUNDLE_PATH, "*WeldingMachineInstallationNode.png", &error);
    ASSERT_FALSE(image.isNull()) << error;
    EXPECT_EQ(image.size(), telm::test::pageAreaSize());
    EXPECT_FALSE(telm::test::isOneColour(image));
}

}  // namespace
