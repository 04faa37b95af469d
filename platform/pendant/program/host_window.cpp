/*
 * Builds the pendant window around the host: one list row per page, in page order, for pages the
 * host already has and for those it adds later. Picking a row shows that page, and a page the host
 * shows selects its row.
 */
#include "host_window.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScreen>

#include "pendio/host/host.h"

namespace telm::pendio::host {

HostWindow::HostWindow(Host& host) : host_(host) {
  setWindowTitle("pendio");
  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  navigation_ = new QListWidget(central);
  navigation_->setObjectName("pendio_navigation");
  navigation_->setFixedWidth(Host::kPageListWidth);
  // Long page titles wrap inside the list rather than scroll it sideways.
  navigation_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  navigation_->setWordWrap(true);
  row->addWidget(navigation_);
  row->addWidget(host.pageArea());
  setCentralWidget(central);
  // The whole pendant screen, at its top-left corner.
  setFixedSize(Host::kScreenWidth, Host::kScreenHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().topLeft());
  for (int i = 0; i < static_cast<int>(host.pages().size()); ++i) addPageItem(i);
  connect(&host, &Host::pageAdded, this, &HostWindow::addPageItem);
  connect(navigation_, &QListWidget::currentRowChanged, this, [this](int row) { host_.showPage(row); });
  connect(&host, &Host::pageShown, navigation_, [this](int index) {
    // Blocking the list's signals keeps setCurrentRow from calling showPage again for the page
    // just shown.
    const QSignalBlocker blocker(navigation_);
    navigation_->setCurrentRow(index);
  });
  host.setMainWindow(this);
}

HostWindow::~HostWindow() {
  // The area is unparented first so that deleting the window's children does not destroy it.
  if (QWidget* area = host_.pageArea()) area->setParent(nullptr);
  host_.setMainWindow(host_.pageArea());
}

void HostWindow::addPageItem(int index) {
  // at() throws on an index with no page; the item's list parent appends it, so row i stays page
  // i.
  const HostPage& page = host_.pages().at(static_cast<size_t>(index));
  auto* item = new QListWidgetItem(QIcon(QString::fromStdString(page.icon)),
                                   QString::fromStdString(page.title), navigation_);
  item->setToolTip(QString::fromStdString(page.name));
}

}  // namespace telm::pendio::host
