#pragma once
// The pendant window, the size of the modelled screen: page list on the left, the host's page
// area on the right.
#include <QMainWindow>

class QListWidget;

namespace telm::pendio::host {

class Host;

class HostWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit HostWindow(Host& host);
  // Hands the page area back to the host, which closes its pages first.
  ~HostWindow() override;

 private:
  void addPageItem(int index);

  Host& host_;
  QListWidget* navigation_;
};

}  // namespace telm::pendio::host
