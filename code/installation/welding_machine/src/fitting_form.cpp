/*
 * Backs one fitting page: a three-column table model of sample points, a delegate that numbers the
 * rows, and a form that lays a fixed pool of line edits over the visible value cells. Edits flow
 * from an editor's textChanged through commit into the model, whose dataChanged, rowsInserted and
 * rowsRemoved signals lay the editors out again, each with a fresh keyboard range taken from its
 * neighbours. After each commit, delete or reset the plot is redrawn and sigDataChanged carries
 * the filtered point list. The editor pool and editor_cells_ are rebuilt together on every layout
 * pass, so the two stay index-aligned.
 */
#include "welding_machine/fitting_form.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <pendio/validators.h>

#include "global/func_global.h"
#include "component/form_builders.h"
#include "global/guarded.h"
#include "ui_fitting_form.h"

namespace {

// Uses the class's own translation context, so these strings share their translations with the
// form's tr() texts.
QString formText(const char* text) { return QCoreApplication::translate("FittingForm", text); }

// Bounds of a column: the first row's lowest value and the last row's highest.
struct ColumnLimits {
    // Member pointer that picks which field of a point the limits apply to, so one cellRange
    // serves both columns.
    double WeldingDataPoint::*value;
    double lowest;
    double highest;
};

const ColumnLimits kSimulated{&WeldingDataPoint::machine_value, 0.0, 10.0};
const ColumnLimits kActual{&WeldingDataPoint::welder_value, -1000.0, 1000.0};

// The gap kept between neighbouring values in a column; also the bound offset in every range.
constexpr double kStep = 0.01;

// What a cell may take so that its column keeps rising: above the row before; below the next row
// that is filled in (looking at most two rows ahead), else below the column's highest. The last
// row may reach the highest itself.
std::pair<double, double> cellRange(const std::vector<WeldingDataPoint>& rows, std::size_t i,
                                    const ColumnLimits& c) {
    // Example for the Simulated column with rows 1.0, 0, 3.0 and i = 1: lower is 1.01; row 2 is
    // blank, so row 3's 3.0 is used and the range is 1.01 to 2.99.
    const auto v = [&](std::size_t j) { return rows[j].*c.value; };
    // A blank row before gives a lower bound of 0.01, since its value is 0.
    const double lower = i == 0 ? c.lowest : v(i - 1) + kStep;
    if (i + 1 >= rows.size()) return {lower, c.highest};
    double next = c.highest;
    // Two blank rows ahead, or one blank row at the end, fall back to the column's highest minus
    // the step, e.g. 9.99 for Simulated.
    if (v(i + 1) != 0.0)
        next = v(i + 1);
    else if (i + 2 < rows.size() && v(i + 2) != 0.0)
        next = v(i + 2);
    return {lower, next - kStep};
}

}  // namespace

// ---------- MatchingTableModel ----------

int FittingForm::MatchingTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FittingForm::MatchingTableModel::columnCount(const QModelIndex&) const { return 3; }

QVariant FittingForm::MatchingTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    // Alignment is answered for every column, ID included; the ID text itself comes from the
    // delegate.
    if (role == Qt::TextAlignmentRole) return static_cast<int>(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    const WeldingDataPoint& p = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
        case TbwCurveColumn_Sim: return p.machine_value;
        case TbwCurveColumn_Actual: return p.welder_value;
        default: return {};
    }
}

// Only the two value columns can be written; the ID column and other roles are refused without a
// signal.
bool FittingForm::MatchingTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) return false;
    WeldingDataPoint& p = rows_[static_cast<std::size_t>(index.row())];
    if (index.column() == TbwCurveColumn_Sim)
        p.machine_value = value.toDouble();
    else if (index.column() == TbwCurveColumn_Actual)
        p.welder_value = value.toDouble();
    else
        return false;
    // This signal reaches updateEditorsTable, which re-lays the editors while a commit is still
    // inside the editor's textChanged. The text is reset under a signal blocker there, so no
    // second commit follows.
    emit dataChanged(index, index);
    return true;
}

QVariant FittingForm::MatchingTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case TbwCurveColumn_ID: return formText("ID");
        case TbwCurveColumn_Sim: return formText("Simulated Value");
        case TbwCurveColumn_Actual: return formText("Actual Value");
        default: return {};
    }
}

Qt::ItemFlags FittingForm::MatchingTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return index.column() == TbwCurveColumn_ID ? base : base | Qt::ItemIsEditable;
}

std::vector<WeldingDataPoint> FittingForm::MatchingTableModel::getData() const {
    // A first row with Simulated 0 is kept; any later row with Simulated 0 counts as blank and is
    // left out.
    std::vector<WeldingDataPoint> points;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (i == 0 || rows_[i].machine_value != 0.0) points.push_back(rows_[i]);
    return points;
}

void FittingForm::MatchingTableModel::appendRows(const std::vector<WeldingDataPoint>& points) {
    // Returns early because first..first-1 would be an empty, invalid insert range.
    if (points.empty()) return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(points.size()) - 1);
    rows_.insert(rows_.end(), points.begin(), points.end());
    endInsertRows();
}

void FittingForm::MatchingTableModel::insertRow(int row, const WeldingDataPoint& point) {
    // An out-of-range row is clamped: 5 on a three-row table inserts at 3, the end.
    row = qBound(0, row, rowCount());
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(rows_.begin() + row, point);
    endInsertRows();
}

void FittingForm::MatchingTableModel::removeRowAt(int row) {
    if (row < 0 || row >= rowCount()) return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void FittingForm::MatchingTableModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// ---------- MatchingTableDelegate ----------

void FittingForm::MatchingTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
    if (index.column() != TbwCurveColumn_ID) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The number follows the row's position, so rows renumber themselves after an insert or
    // remove.
    opt.text = QString::number(index.row() + 1);
    opt.displayAlignment = Qt::AlignCenter;
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

// ---------- FittingForm ----------

FittingForm::FittingForm(telm::pendio::ViewApiProviderPtr system_api, QWidget* parent)
    : QWidget(parent), ui(new Ui_FittingForm), system_api_(std::move(system_api)) {
    // Builds the editor pool before the model exists, so the first layout pass already has editors
    // to place.
    ui->setupUi(this);
    max_visible_line_ = 15;
    initEditorPool();

    model_ = new MatchingTableModel(this);
    ui->tbv_matching->setModel(model_);
    ui->tbv_matching->setItemDelegate(new MatchingTableDelegate(ui->tbv_matching));

    QHeaderView* header = ui->tbv_matching->horizontalHeader();
    header->setSectionResizeMode(TbwCurveColumn_ID, QHeaderView::Fixed);
    header->resizeSection(TbwCurveColumn_ID, 60);
    header->setSectionResizeMode(TbwCurveColumn_Sim, QHeaderView::Stretch);
    header->setSectionResizeMode(TbwCurveColumn_Actual, QHeaderView::Stretch);
    QScrollBar* scroll = ui->tbv_matching->verticalScrollBar();
    // Lets the form see the scroll bar appear or vanish, which changes the viewport width and so
    // the cell rectangles.
    scroll->installEventFilter(this);

    connect(scroll, &QScrollBar::valueChanged, this, &FittingForm::updateEditorsTable);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &FittingForm::updateEditorsTable);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &FittingForm::updateEditorsTable);
    connect(model_, &QAbstractItemModel::dataChanged, this, &FittingForm::updateEditorsTable);
    connect(ui->tbv_matching->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FittingForm::slotTableSelectChanged);

    FuncGlobal::setPropertyPlus("qproperty", "pbn_13", ui->pbn_reset);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_13", ui->pbn_delete);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_add);
    // Delete needs a current row and reset needs rows; a new page has neither.
    ui->pbn_delete->setEnabled(false);
    ui->pbn_reset->setEnabled(false);
    QMetaObject::connectSlotsByName(this);
}

FittingForm::~FittingForm() { delete ui; }

void FittingForm::initEditorPool() {
    QWidget* viewport = ui->tbv_matching->viewport();
    // Two editors per visible line, one per value column: 30 with the default of 15 lines.
    // Parenting them to the viewport puts them in the same coordinates as visualRect.
    for (int i = 0; i < 2 * max_visible_line_; ++i) {
        auto* container = new QWidget(viewport);
        auto* layout = new QHBoxLayout(container);
        layout->setContentsMargins(4, 2, 4, 2);
        auto* edit = new QLineEdit(container);
        edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        edit->setAlignment(Qt::AlignCenter);
        layout->addWidget(edit);
        container->hide();
        wd_editors_.append(container);
        le_editors_.append(edit);
    }
}

void FittingForm::setFittingType(const FittingType& type) {
    static const char* const labels[] = {"Feedback Voltage(V)", "Feedback Current(A)", "Set Voltage(V)",
                                         "Set Current(A)"};
    // The labels are indexed by the enum value; an out-of-range type leaves the label unchanged.
    if (type < FeedbackVoltage || type > SetCurrent) return;
    ui->fitting_plot->setXAxisLabel(formText(labels[type]));
}

void FittingForm::setData(const std::vector<WeldingDataPoint>& points) {
    // Clearing and appending already trigger a layout through the model's signals; the explicit
    // calls after them also cover an empty list, which inserts nothing.
    model_->clear();
    model_->appendRows(points);
    updateEditorsTable();
    updateAddEnabled();
    updatePolyfit();
    ui->pbn_reset->setEnabled(model_->rowCount() > 0);
}

QLineEdit* FittingForm::editorAt(int row, int column) const {
    for (int i = 0; i < editor_cells_.size(); ++i)
        if (editor_cells_[i] == qMakePair(row, column)) return le_editors_[i];
    return nullptr;
}

void FittingForm::updateEditorsTable() {
    welding::guarded("FittingForm::updateEditorsTable", [this] { layOutEditors(); });
}

void FittingForm::layOutEditors() {
    if (!isVisible()) {
        // Editors of rows that are gone must not reappear over new ones when the page is shown.
        for (QWidget* container : wd_editors_) container->hide();
        editor_cells_.clear();
        return;
    }
    QTableView* table = ui->tbv_matching;
    const int n = model_->rowCount();
    // rowAt returns -1 on an empty table, so the pass then starts at row 0.
    int first = table->rowAt(0);
    if (first < 0) first = 0;
    int last = table->rowAt(table->viewport()->rect().bottom());
    // -1 here means the rows end above the viewport's bottom, so every row to the end is visible.
    if (last < 0) last = n - 1;

    const telm::pendio::KeyboardManagerPtr keyboard = form_ui::keyboardManager(system_api_);

    const std::vector<WeldingDataPoint>& rows = model_->rows();
    editor_cells_.clear();
    int used = 0;
    for (int row = first; row <= last && row < n; ++row) {
        for (const int column : {int(TbwCurveColumn_Sim), int(TbwCurveColumn_Actual)}) {
            // When the pool runs out, the remaining cells get no editor and editorAt returns null
            // for them.
            if (used >= le_editors_.size()) break;
            const QModelIndex index = model_->index(row, column);
            QWidget* container = wd_editors_[used];
            QLineEdit* edit = le_editors_[used];
            container->setGeometry(table->visualRect(index).adjusted(4, 2, -4, -2));
            {
                const QSignalBlocker block(edit);
                edit->setText(model_->data(index).toString());
            }
            // The editor served another cell in an earlier pass; without dropping that connection,
            // one edit would commit to both cells.
            edit->disconnect(this);
            connect(edit, &QLineEdit::textChanged, this, [this, row, column](const QString& text) {
                welding::guarded("FittingForm commit", [&] { commit(row, column, text); });
            });
            // With no keyboard manager the editors still commit but get no range check.
            if (keyboard) {
                const bool simulated = column == TbwCurveColumn_Sim;
                // The range is recomputed on every pass from the current rows, so it follows each
                // commit.
                const auto range = cellRange(rows, static_cast<std::size_t>(row), simulated ? kSimulated : kActual);
                auto validator =
                    std::make_shared<telm::pendio::DoubleRangeValidator>(range.first, range.second, true, true);
                if (simulated)
                    keyboard->registerPositiveDoubleKeyboard(edit, {}, validator, {});
                else
                    keyboard->registerDoubleKeyboard(edit, {}, validator, {});
            }
            container->show();
            editor_cells_.append(qMakePair(row, column));
            ++used;
        }
    }
    // Editors beyond this pass's cells are hidden so they do not hover over stale positions.
    for (int i = used; i < wd_editors_.size(); ++i) wd_editors_[i]->hide();
}

void FittingForm::commit(int row, int column, const QString& text) {
    // Text that does not parse gives 0, which makes the Simulated value blank and drops the row
    // from getData.
    model_->setData(model_->index(row, column), text.toDouble(), Qt::EditRole);
    updateAddEnabled();
    updatePolyfit();
    emit sigDataChanged(model_->getData());
}

void FittingForm::slotTableSelectChanged(const QModelIndex&, const QModelIndex&) {
    welding::guarded("FittingForm::slotTableSelectChanged", [this] { updateAddEnabled(); });
}

void FittingForm::on_pbn_add_clicked() {
    welding::guarded("FittingForm add", [this] {
        const QModelIndex current = ui->tbv_matching->currentIndex();
        const int row = current.isValid() ? current.row() + 1 : model_->rowCount();
        // The new blank row goes below the current row, or at the end when there is none; nothing
        // is emitted, as a blank row is not a point.
        model_->insertRow(row, WeldingDataPoint{});
        if (model_->rowCount() > 0) {
            ui->pbn_delete->setEnabled(ui->tbv_matching->currentIndex().isValid());
            ui->pbn_reset->setEnabled(true);
        }
        // With more than one row, Add stays off until updateAddEnabled finds the blank row filled.
        if (model_->rowCount() > 1) ui->pbn_add->setEnabled(false);
    });
}

void FittingForm::on_pbn_delete_clicked() {
    welding::guarded("FittingForm delete", [this] {
        const QModelIndex current = ui->tbv_matching->currentIndex();
        if (!current.isValid()) return;
        model_->removeRowAt(current.row());
        // The row being removed was current, so delete and reset are switched off only when the
        // table has emptied.
        if (model_->rowCount() == 0) {
            ui->pbn_delete->setEnabled(false);
            ui->pbn_reset->setEnabled(false);
        }
        updateAddEnabled();
        updatePolyfit();
        emit sigDataChanged(model_->getData());
    });
}

void FittingForm::on_pbn_reset_clicked() {
    welding::guarded("FittingForm reset", [this] {
        model_->clear();
        ui->pbn_delete->setEnabled(false);
        ui->pbn_reset->setEnabled(false);
        ui->pbn_add->setEnabled(true);
        updateEditorsTable();
        updatePolyfit();
        emit sigDataChanged({});
    });
}

void FittingForm::updateAddEnabled() {
    const QModelIndex current = ui->tbv_matching->currentIndex();
    const int n = model_->rowCount();
    // No current row is treated as one past the end, so next_exists is false and Add stays on.
    const int r = current.isValid() ? current.row() : n;
    ui->pbn_delete->setEnabled(current.isValid());
    const auto& rows = model_->rows();
    // A row is blank when both values are 0 and filled when neither is; a half-filled row is
    // neither.
    const auto blank = [&](int i) { return rows[i].machine_value == 0.0 && rows[i].welder_value == 0.0; };
    const auto filled = [&](int i) { return rows[i].machine_value != 0.0 && rows[i].welder_value != 0.0; };
    const bool next_exists = r + 1 < n;
    // Example: current row 0 holds (1, 10) and row 1 is blank. Row 0 is not blank, and the next
    // row is, so Add is disabled; two blank rows never sit side by side below the current row.
    if (r < n && n > 1 && blank(r))
        ui->pbn_add->setEnabled(next_exists && filled(r + 1));
    else
        ui->pbn_add->setEnabled(!(next_exists && blank(r + 1)));
}

// The plot gets the same filtered points that sigDataChanged reports.
void FittingForm::updatePolyfit() { ui->fitting_plot->setData(model_->getData()); }

void FittingForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // While hidden, a layout pass only hides the editors, so they are laid out again shortly after
    // the page appears.
    QTimer::singleShot(100, this, [this] { updateEditorsTable(); });
}

bool FittingForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->tbv_matching->verticalScrollBar() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        QTimer::singleShot(50, this, [this] { updateEditorsTable(); });
    return QWidget::eventFilter(watched, event);
}
