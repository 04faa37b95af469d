// The notice that the stored layer library could not be read, on the pendant's window (page list
// beside the page area): it stands within the page area, shows its text whole, and goes when the
// operator leaves the layer page. Its picture is written beside the page's screenshots.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <nlohmann/json.hpp>

#include <pendio/host/host.h>

#include "component/toast_form.h"
#include "host_window.h"
#include "layer_fixture.h"
#include "pendant_support.h"

namespace {

using telm::pendio::host::Host;

constexpr char kNoticeSkillNode[] = "29WeldParameterInstallationNode";
constexpr char kNoticeLayerNode[] = "26MultilayerInstallationNode";

TEST(LayerLibraryNotice, StaysWithinThePageAreaAndGoesWithThePage) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data.json");
    const nlohmann::json stored = {
        {"format", "pendio-data"},
        {"version", 1},
        {"nodes",
         {{std::string("installation/") + kNoticeLayerNode,
           {{"multilayer_parameters", {{"type", "text"}, {"value", R"([{"name":"Fillet",)"}}}}}}}};
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(stored.dump()));
    file.close();

    telm::pendio::host::HostOptions options;
    options.dataFile = data.toStdString();
    Host host(options);
    telm::pendio::host::HostWindow window(host);
    const auto weld_model = layer_test::makeWeldModel();
    const auto id = cppmicroservices::ServiceInterfaceId<telm::pendio::InstallationNodeService>();
    host.registry().add("Welding", id, std::make_shared<WeldParameterInstallationNodeService>(weld_model),
                        {{"Name", std::string(kNoticeSkillNode)}});
    host.registry().add("Welding", id, std::make_shared<MultilayerInstallationNodeService>(weld_model),
                        {{"Name", std::string(kNoticeLayerNode)}});
    host.buildPages();
    window.show();
    host.showPage(1);  // the layer page
    QApplication::processEvents();

    QPointer<ToastForm> notice;
    for (ToastForm* toast : window.findChildren<ToastForm*>())
        if (toast->isVisible() && toast->text().contains("layer library could not be read")) notice = toast;
    ASSERT_TRUE(notice) << "the layer page tells of the unreadable library";
    const QRect area(Host::kPageListWidth, 0, Host::kPageWidth, Host::kPageHeight);
    const QRect shown(notice->mapTo(&window, QPoint(0, 0)), notice->size());
    EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    const QLabel* label = notice->findChild<QLabel*>("lbl_text");
    const QRect needed =
        label->fontMetrics().boundingRect(label->contentsRect(), Qt::TextWordWrap, notice->text());
    EXPECT_LE(needed.width(), label->contentsRect().width());
    EXPECT_LE(needed.height(), label->contentsRect().height());

    QTest::qWait(400);  // the page's operation column is placed a moment after it is shown
    QDir().mkpath(LAYER_SCREENSHOT_DIR);
    window.grab().save(LAYER_SCREENSHOT_DIR "/unreadable_library_notice.png");

    host.showPage(0);  // the skill page
    QApplication::processEvents();
    EXPECT_TRUE(notice.isNull() || notice->isHidden()) << "the notice stays over the next page";
}

}  // namespace
