/*
 * Puts the three tab buttons into an exclusive QButtonGroup whose ids are the Tab values, and
 * keeps each tab's fixed list of kinds in tab_map_. updateList refills a QListWidget from that
 * map. Each row stores its kind as an int under Qt::UserRole, and onItemClicked casts it back
 * before emitting. Every slot and event runs its work inside welding::guarded, under a label
 * naming the handler.
 */
#include "editor/node_adder_panel.h"

#include <QButtonGroup>
#include <QListWidget>
#include <algorithm>

#include "common/metatype/type_conversion.h"
#include "global/guarded.h"
#include "ui_node_adder_panel.h"

namespace {

// This is the row height cap in pixels. Rows get shorter than this only when the list is too short
// to fit every row of the tab at 35.
constexpr int kMaxRowHeight = 35;

// Four kinds are listed here. They appear in the Advance and Smart tabs and are shown there
// disabled and marked.
bool isUnsupported(WeldNodeType type) {
  static constexpr WeldNodeType kUnsupported[] = {WeldNodeType::LaserTrackStart, WeldNodeType::LaserTrackEnd,
                                                  WeldNodeType::IntersectionNode, WeldNodeType::OffsetNode};
  return std::find(std::begin(kUnsupported), std::end(kUnsupported), type) != std::end(kUnsupported);
}

}  // namespace

NodeAdderPanel::NodeAdderPanel(QWidget* parent) : QWidget(parent), ui(new Ui_NodeAdderPanel) {
  ui->setupUi(this);
  initUi();
}

NodeAdderPanel::~NodeAdderPanel() { delete ui; }

void NodeAdderPanel::initUi() {
  btn_group_ = new QButtonGroup(this);
  btn_group_->setExclusive(true);
  // The ids match the Tab values, so the id that idClicked reports can be cast straight to Tab in
  // slotTabChanged.
  btn_group_->addButton(ui->pbn_basic, Basic);
  btn_group_->addButton(ui->pbn_advance, Advance);
  btn_group_->addButton(ui->pbn_smart, Smart);
  // Checking Basic matches cur_tab's starting value.
  ui->pbn_basic->setChecked(true);

  wd_list_ = new QListWidget(this);
  wd_list_->setObjectName("add_node_qlist");
  wd_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  wd_list_->setFocusPolicy(Qt::NoFocus);
  ui->glay->addWidget(wd_list_, 0, 0);

  tab_map_ = {
      {Basic, {WeldNodeType::AirMoveNode, WeldNodeType::LineNode, WeldNodeType::ArcNode, WeldNodeType::MovepNode}},
      {Advance,
       {WeldNodeType::MultiLayerStartup, WeldNodeType::MultiLayerClosure, WeldNodeType::IntersectionNode,
        WeldNodeType::OffsetNode}},
      {Smart,
       {WeldNodeType::LaserSeek, WeldNodeType::LaserUntilStart, WeldNodeType::LaserUntilEnd,
        WeldNodeType::LaserTrackStart, WeldNodeType::LaserTrackEnd}},
  };

  connect(btn_group_, &QButtonGroup::idClicked, this, &NodeAdderPanel::slotTabChanged);
  connect(wd_list_, &QListWidget::itemClicked, this, &NodeAdderPanel::onItemClicked);
  // The list's height may not be final yet at construction; showEvent and resizeEvent rebuild the
  // list with the real height.
  updateList(Basic);
}

void NodeAdderPanel::slotTabChanged(int id) {
  welding::guarded("NodeAdderPanel::slotTabChanged", [&] {
    // An id outside 0 to 2 changes nothing, and cur_tab keeps its value.
    if (id < Basic || id > Smart) return;
    cur_tab = static_cast<Tab>(id);
    updateList(cur_tab);
  });
}

void NodeAdderPanel::updateList(Tab tab) {
  wd_list_->clear();
  const auto found = tab_map_.find(tab);
  if (found == tab_map_.end() || found->second.empty()) return;
  const std::vector<WeldNodeType>& kinds = found->second;
  const int n = static_cast<int>(kinds.size());
  // Example: Basic has 4 kinds, so spacing is 10; with a list 200 px high, (200 - 40) / 4 = 40,
  // capped to 35. Smart has 5 kinds, so spacing is 5; at 100 px, (100 - 25) / 5 = 15.
  const int spacing = n < 5 ? 10 : 5;
  const int row_height = std::min((wd_list_->height() - n * spacing) / n, kMaxRowHeight);
  for (WeldNodeType kind : kinds) {
    auto* entry = new QListWidgetItem(TypeConversion::weldType2String(kind));
    // The kind is kept as an int so that onItemClicked can recover it from the row.
    entry->setData(Qt::UserRole, static_cast<int>(kind));
    entry->setTextAlignment(Qt::AlignCenter);
    entry->setSizeHint(QSize(0, row_height));
    if (isUnsupported(kind)) {
      // onItemClicked tests this same flag, so a disabled row never emits.
      entry->setFlags(entry->flags() & ~Qt::ItemIsEnabled);
      entry->setText(entry->text() + tr("(Unsupported)"));
    }
    wd_list_->addItem(entry);
  }
  wd_list_->setSpacing(spacing);
}

void NodeAdderPanel::onItemClicked(QListWidgetItem* item) {
  welding::guarded("NodeAdderPanel::itemClicked", [&] {
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
    const auto kind = static_cast<WeldNodeType>(item->data(Qt::UserRole).toInt());
    emit sigAddNewNode(kind);
    // Clearing the selection stops the picked row from staying highlighted after its node is
    // added.
    wd_list_->clearSelection();
  });
}

void NodeAdderPanel::showEvent(QShowEvent* event) {
  welding::guarded("NodeAdderPanel::showEvent", [this] { updateList(cur_tab); });
  QWidget::showEvent(event);
}

void NodeAdderPanel::hideEvent(QHideEvent* event) { QWidget::hideEvent(event); }

void NodeAdderPanel::resizeEvent(QResizeEvent* event) {
  welding::guarded("NodeAdderPanel::resizeEvent", [this] { updateList(cur_tab); });
  QWidget::resizeEvent(event);
}
