/*
 * Implements the seam list page: the constructor fits the ProjectTable and a view-only tree
 * preview into the generated widgets, registers the retract keyboard and wires the table, so a
 * click previews a seam, Edit goes out as signal_edit_project and every list change is written to
 * the view's contribution. updateUi refills the table, previews the chosen seam and marks failing
 * seams. The distance is kept in retract_distance_ in metres: edits convert into it, showEvent
 * writes it back in the unit in force, and writing_retract_ keeps that write from converting
 * again.
 */
#include "home/home_form.h"

#include <QApplication>
#include <QDebug>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include <pendio/api_provider.h>
#include <pendio/keyboard_manager.h>
#include <pendio/system_api.h>
#include <pendio/units.h>
#include <pendio/user_interaction.h>
#include <pendio/validators.h>

#include "common/name_increase.h"
#include "component/toast_form.h"
#include "global/func_global.h"
#include "global/guarded.h"
#include "global/main_window.h"
#include "global/welding_log.h"
#include "program/welding_program_node_contribution.h"
#include "program/welding_program_node_view.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_rule.h"
#include "tree/wtree_view.h"
#include "ui_home_form.h"

namespace {

using telm::pendio::IMPERIAL;
using telm::pendio::Length;
using telm::pendio::METRIC;
using telm::pendio::UnitType;

constexpr int kToastMs = 3000;

using welding::mainWindow;

// The distance as shown in the unit, with up to four decimals.
QString shownDistance(double metres, UnitType unit) {
  // Four decimals, then trailing zeros and a bare point are dropped: 12.5000 becomes "12.5" and
  // 0.0000 becomes "0".
  QString text = QString::number(Length::fromSI(metres).getAs(unit), 'f', 4);
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith('.')) text.chop(1);
  return text;
}

}  // namespace

HomeForm::HomeForm(WeldingProgramNodeView* view, QWidget* parent)
    : QWidget(parent), ui(new Ui_HomeForm), inter_view_(view) {
  ui->setupUi(this);
  initUi();
  QMetaObject::connectSlotsByName(this);
}

HomeForm::~HomeForm() { delete ui; }

void HomeForm::initUi() {
  table_ = new ProjectTable(this);
  auto* table_layout = new QVBoxLayout(ui->widget_table);
  table_layout->setContentsMargins(0, 0, 0, 0);
  table_layout->addWidget(table_);

  wtree_view_ = new WeldTreeView(WTree::eOnlyView, inter_view_, this);
  ui->glay_tree->addWidget(wtree_view_, 0, 0);
  // The preview shows its rows whole, drawn smaller where they are wider than it (fitPreview): it
  // never scrolls sideways.
  wtree_view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The filter refits the preview's scale whenever the preview is resized.
  wtree_view_->installEventFilter(this);

  ui->lb_retract_unit->setText(unitSuffix());
  registerRetractKeyboard();
  connect(ui->led_retract_dst, &QLineEdit::textChanged, this, &HomeForm::onRetractTextChanged);

  FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_new_seam);
  FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_clear_seam);
  FuncGlobal::setPropertyPlus("qproperty-font", "description", ui->lb_retract);
  FuncGlobal::setPropertyPlus("qproperty-font", "description", ui->lb_enable_retract);
  FuncGlobal::setPropertyPlus("qproperty-font", "unit", ui->lb_retract_unit);
  FuncGlobal::setPropertyPlus("type", "switch", ui->cbx_enable_retract);

  connect(table_, &ProjectTable::sigSelectedProject, this, &HomeForm::onViewProject);
  connect(table_, &ProjectTable::sigEditProject, this, &HomeForm::signal_edit_project);
  connect(table_, &ProjectTable::sigUpdateProjects, this, [this](const QList<ProjectData>& projects) {
    welding::guarded("HomeForm::sigUpdateProjects", [&] {
      // Every operator change in the table goes straight to the contribution; without a view or
      // contribution it is dropped.
      if (auto node = inter_view_ ? inter_view_->contribution() : nullptr) node->setProjectNamesAndSelections(projects);
    });
  });

  // Starts with the switch disabled and unticked and the input hidden; back-off is offered only
  // after enableRetract(true).
  enableRetract(false);
  ui->wd_input_retract->hide();
}

void HomeForm::registerRetractKeyboard() {
  auto api = inter_view_ ? inter_view_->getViewApiPtr() : nullptr;
  auto ui_api = api ? api->getUserInterfaceApi() : nullptr;
  auto interaction = ui_api ? ui_api->getUserInteraction() : nullptr;
  auto keyboard = interaction ? interaction->getKeyboardManager() : nullptr;
  // Without a keyboard manager no validator is registered, and only getRetractDistance bounds the
  // value.
  if (!keyboard) return;
  // The range follows the unit in force at each check: 0..100 mm or its inches.
  auto validator = std::make_shared<telm::pendio::DoubleRangeValidator>([this] {
    // 100 / 25.4 is about 3.937, the inch form of the same 100 mm bound.
    return telm::pendio::DoubleRangeValidator::Range{0.0, unitType() == IMPERIAL ? 100 / 25.4 : 100.0};
  });
  keyboard->registerDoubleKeyboard(ui->led_retract_dst, {}, validator, {});
}

int HomeForm::unitType() const {
  auto api = inter_view_ ? inter_view_->getViewApiPtr() : nullptr;
  auto system = api ? api->getSystemApi() : nullptr;
  // Metric when the view or system API is unavailable.
  return system ? system->getUnitType() : METRIC;
}

QString HomeForm::unitSuffix() const {
  return unitType() == IMPERIAL ? tr("in", "unit_suffix") : tr("mm", "unit_suffix");
}

void HomeForm::showEvent(QShowEvent* event) {
  // Rewritten on every show, so a unit changed while the page was hidden appears in both the label
  // and the field.
  welding::guarded("HomeForm::showEvent", [this] { showRetractDistance(); });
  QWidget::showEvent(event);
}

void HomeForm::showRetractDistance() {
  const auto unit = UnitType(unitType());
  ui->lb_retract_unit->setText(unitSuffix());
  if (!std::isfinite(retract_distance_)) return;  // an unreadable entry stays as typed
  // The flag stops onRetractTextChanged from converting the rounded text back, which would replace
  // the kept metres with a four-decimal approximation.
  writing_retract_ = true;
  ui->led_retract_dst->setText(shownDistance(retract_distance_, unit));
  writing_retract_ = false;
}

void HomeForm::onRetractTextChanged(const QString& text) {
  if (writing_retract_) return;
  bool ok = false;
  const double shown = text.trimmed().toDouble(&ok);
  const int unit = unitType();
  // Empty text or a unit other than metric or imperial gives 0; a number is converted by Length
  // from the unit in force into metres.
  if (text.trimmed().isEmpty() || (unit != METRIC && unit != IMPERIAL))
    retract_distance_ = 0.0;
  else if (!ok)
    retract_distance_ = std::nan("");  // no number: no back-off, and said so when it is asked for
  else
    retract_distance_ = Length(shown, UnitType(unit)).value();
}

void HomeForm::on_cbx_enable_retract_stateChanged(int state) {
  // The distance field is visible only while the switch is ticked.
  ui->wd_input_retract->setVisible(state == Qt::Checked);
}

void HomeForm::enableRetract(bool enable) {
  ui->cbx_enable_retract->setEnabled(enable);
  // Unticking a ticked switch hides the input through the stateChanged slot, and "0" resets the
  // kept distance through onRetractTextChanged.
  ui->cbx_enable_retract->setChecked(false);
  ui->led_retract_dst->setText("0");
}

bool HomeForm::isRetractOpen() const { return ui->cbx_enable_retract->isChecked(); }

double HomeForm::getRetractDistance() const {
  // A tiny allowance for the inch bound, which does not convert back to exactly 0.1 m.
  constexpr double kSlack = 1e-12;
  const double d = retract_distance_;
  // E.g. 0.1000000000001 passes and is clamped to 0.1; 0.15, a negative value or the NaN from
  // unreadable text gives 0 with a warning.
  if (std::isfinite(d) && d >= 0.0 && d <= kMaxRetractDistance + kSlack) return std::min(d, kMaxRetractDistance);
  qWarning().noquote() << kWeldingLog << Q_FUNC_INFO << "retract distance" << ui->led_retract_dst->text()
                       << "is outside 0 to 0.1 m; no back-off";
  return 0.0;
}

void HomeForm::on_pbn_new_seam_clicked() {
  welding::guarded("HomeForm::on_pbn_new_seam_clicked", [this] {
    auto node = inter_view_ ? inter_view_->contribution() : nullptr;
    if (!node) return;
    QStringList names;
    for (const auto& entry : node->getWeldInfos()) names << entry.first;
    // A stored seam that does not read keeps its name: a new seam taking it would replace it.
    names << node->getErrorProjectNames();
    // The guess counts all names: with Seam1 and Seam2 it is Seam3; with Seam2 and Seam3 left
    // after a deletion, Seam3 is taken, so NameIncrease builds another name from its base.
    QString candidate = tr("Seam") + QString::number(names.size() + 1);
    if (names.contains(candidate, Qt::CaseSensitive))
      candidate = welding::NameIncrease::createName(names, welding::NameIncrease::getBaseName(candidate));
    emit signal_new_project(candidate);
  });
}

void HomeForm::on_pbn_clear_seam_clicked() {
  welding::guarded("HomeForm::on_pbn_clear_seam_clicked", [this] {
    auto node = inter_view_ ? inter_view_->contribution() : nullptr;
    if (!node) return;
    QStringList names;
    // Every listed seam is deleted, ticked for the run or not, then the table is refilled from
    // what the node still holds.
    for (const auto& project : table_->getProjects()) names << project.second;
    node->deleteProjects(names);
    table_->setProjects(node->getAllProjectNamesAndSelections());
    wtree_view_->clearProject();
  });
}

void HomeForm::onViewProject(QString project_name) {
  welding::guarded("HomeForm::onViewProject", [&] {
    auto node = inter_view_ ? inter_view_->contribution() : nullptr;
    if (!node) return;
    const auto projects = node->getWeldInfos();
    const auto found = projects.find(project_name);
    // An unknown name reads as an empty seam and clears the preview like a seam without nodes.
    WeldFlowInfo project = found == projects.end() ? WeldFlowInfo{} : found->second;
    if (project.nodes.empty()) {
      wtree_view_->clearProject();
      toasted_failure_.clear();
      return;
    }
    wtree_view_->openProject(project);
    fitPreview();
    // The rule check needs both installations; without them the seam is only shown.
    if (!inter_view_->getInstallationWeldParamNode() || !inter_view_->getInstallationMpNode()) return;
    // The check runs on the project as the preview holds it after opening.
    project = wtree_view_->getProject();
    const auto [ok, index, message] = WeldTreeRule::checkAll(project, inter_view_->getWeldModel());
    // Old marks go first, so only the current failure is marked.
    wtree_view_->clearAllState();
    if (ok) {
      toasted_failure_.clear();
      return;
    }
    qWarning().noquote() << kWeldingLog << Q_FUNC_INFO << message;
    wtree_view_->setState(index, WTree::Error, true);
    // Told over this page only: a refresh while another page is shown waits for the list's return.
    const QString failure = project_name + QChar('\n') + QString::number(index) + QChar('\n') + message;
    if (!isVisible() || failure == toasted_failure_) return;
    toasted_failure_ = failure;
    ToastForm::showTip(ToastForm::Error, message, kToastMs, mainWindow(), this);
  });
}

bool HomeForm::eventFilter(QObject* watched, QEvent* event) {
  // Only resizes of the preview refit; every event still goes on to the base filter.
  if (watched == wtree_view_ && event->type() == QEvent::Resize) fitPreview();
  return QWidget::eventFilter(watched, event);
}

void HomeForm::fitPreview() {
  const QRectF rows = wtree_view_->sceneRect();
  // An empty or zero-width scene has nothing to fit.
  if (rows.width() <= 0) return;
  const double frame = 2.0 * wtree_view_->frameWidth();
  const double width = wtree_view_->width() - frame;
  // Shrinks only: rows 800 wide in a 400-wide viewport give 0.5; rows narrower than the viewport
  // stay at 1.
  double scale = std::min(1.0, width / rows.width());
  // A seam taller than the preview brings the vertical scroll bar, which takes its room.
  if (rows.height() * scale > wtree_view_->height() - frame)
    scale = std::min(1.0, (width - wtree_view_->verticalScrollBar()->sizeHint().width()) / rows.width());
  wtree_view_->setTransform(QTransform::fromScale(scale, scale));
}

void HomeForm::updateUi(const QList<ProjectData>& projects) {
  welding::guarded("HomeForm::updateUi", [&] {
    // The table is refilled first so getSelectedProject can tell whether the last clicked seam is
    // still listed.
    table_->setProjects(projects);
    if (projects.isEmpty()) {
      wtree_view_->clearProject();
      return;
    }
    wtree_view_->getWeldTreeEngine()->refreshAllDisplay();
    QString name = table_->getSelectedProject();
    if (name.isEmpty()) name = projects.first().second;
    onViewProject(name);
    table_->selectProject(name);

    auto node = inter_view_ ? inter_view_->contribution() : nullptr;
    if (!node || !inter_view_->getInstallationWeldParamNode() || !inter_view_->getInstallationMpNode()) return;
    QStringList failing;
    // Every stored seam is checked, not only the previewed one, and seams that failed to read are
    // added so they carry the error icon too.
    for (const auto& entry : node->getWeldInfos())
      if (!std::get<0>(WeldTreeRule::checkAll(entry.second, inter_view_->getWeldModel()))) failing << entry.first;
    failing << node->getErrorProjectNames();
    table_->updateErrorProjects(failing);
  });
}
