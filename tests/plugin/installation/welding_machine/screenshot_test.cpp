// pendio-host draws the "Welding Machine" page of the bundle.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(WeldingMachineScreenshot, PageIsDrawnAtThePageAreaSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess host;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", dir.path());
    host.setProcessEnvironment(env);
    host.start(PENDIO_HOST_PATH, {"--bundle", WELDING_BUNDLE_PATH, "--screenshot", dir.path()});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    const QImage image(dir.filePath("30WeldingMachineInstallationNode.png"));
    ASSERT_FALSE(image.isNull()) << host.readAllStandardOutput().toStdString();
    EXPECT_EQ(image.size(), QSize(1024, 600));
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 3)
        for (int x = 0; x < image.width() && !varied; x += 3) varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied);
}

}  // namespace
