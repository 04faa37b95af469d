/*
 * Shows and edits the multi-layer pass layouts held by a MultilayerInstallationNode. A combo box
 * picks a layout, and the page shows that layout's weld type, fillet radius and a table with one
 * row per pass. buildUi must run before anything else: it builds the widgets, takes the node and
 * creates the pass editor. openView then loads the layout names and selects the default layout.
 * Pass edits go to the node and patch single table rows. A narrow second table laid over the pass
 * table's right edge holds the Edit and Delete buttons, with row for row the same rows, and a
 * short timer repositions it after resizes.
 */
#include "multilayer_installation_node_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

#include <pendio/api_provider.h>
#include <pendio/keyboard_manager.h>
#include <pendio/system_api.h>
#include <pendio/user_interaction.h>
#include <pendio/validators.h>

#include "common/name_increase.h"
#include "component/table_text.h"
#include "edit_channel_form.h"
#include "global/func_global.h"
#include "global/welding_log.h"
#include "input_validator/variable_name_validator1.h"
#include "multilayer_installation_node.h"
#include "pass_lengths.h"
#include "ui_multilayer_installation_node_view.h"

using telm::pendio::IMPERIAL;
using telm::pendio::UnitType;
using namespace multilayer_lengths;

namespace {

// Column indices of the pass table. ColumnCount is the number of columns. The Operate column stays
// empty and is covered by the overlay table.
enum PassColumn { Pass, Y, Z, A, B, SkillName, EnableSeam, Operate, ColumnCount };

// Object name of the overlay table, so operationColumn can find it again with findChild.
constexpr char kOperationColumn[] = "tbw_freeze_last_column";
constexpr char kErrorIcon[] = ":/icons/error.png";
// Shared by both tables so their rows stay aligned while they scroll together.
constexpr int kRowHeight = 40;
// Beside its header text, the least room the skill names keep when the page is narrow.
constexpr int kSkillPadding = 10;

QString pageText(const char* text) { return QCoreApplication::translate("MultilayerInstallationNodeView", text); }
QString lengthSuffix(UnitType unit) {
    return QCoreApplication::translate("QObject", unit == IMPERIAL ? "in" : "mm", "unit_suffix");
}

// The item has no owner until setItem hands it to a table.
QTableWidgetItem* centred(const QString& text = {}) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

struct JointTexts {
    const char* y;
    const char* z;
    const char* a;
    const char* b;
    const char* sketch;
};

// Indexed by PathWeldType.
const JointTexts kJointTexts[] = {
    {"Y: Y-direction offset", "Z: Z-direction offset", "A: Rotate around the X-axis", "B: Rotate around the Y-axis",
     ":/images/sketch_map_2.png"},
    {"Y: Horizontal board facing outward", "Z: Vertical board up",
     "A: Rotate around the X-axis and approach the vertical plate",
     "B: Rotate around the Y-axis and approach the forward direction", ":/images/sketch_map_1.png"},
};

// The narrowest the skill column gets: its header text whole.
int minimumSkillWidth(const QTableWidget* table, const QStringList& headers) {
    // For example, a header 90 pixels wide gives a minimum of 100.
    return table_text::headerWidth(headers[SkillName], QFontMetrics(table->font())) + kSkillPadding;
}

// The wider of "Delete" and "Edit" in a font.
int operationTextWidth(const QFontMetrics& metrics) {
    // Both operation buttons get this width, so neither translation is cut off.
    return std::max(metrics.horizontalAdvance(pageText("Delete")), metrics.horizontalAdvance(pageText("Edit")));
}

}  // namespace

MultilayerInstallationNodeView::MultilayerInstallationNodeView(telm::pendio::ViewApiProviderPtr view_api,
                                                               QWidget* parent)
    : QWidget(parent), ui(new Ui_MultilayerInstallationNodeView()), view_api_(std::move(view_api)) {
    // Each table move, resize or scroll bar show/hide restarts this single-shot timer. A burst of
    // events therefore repositions the overlay only once, 200 ms after the last one.
    timer_resize_ = new QTimer(this);
    timer_resize_->setSingleShot(true);
    timer_resize_->setInterval(200);
    connect(timer_resize_, &QTimer::timeout, this, [this] { updateFreezeLastColumnPos(); });
    // Made before buildUi, so the destructor can always release it. The pass editor, by contrast,
    // exists only after buildUi.
    auto_calc_form_ = new AutoCalcForm(view_api_);
}

MultilayerInstallationNodeView::~MultilayerInstallationNodeView() {
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
    delete ui;
    // Checked because buildUi, which creates this form, may never have run.
    if (edit_channel_form_) edit_channel_form_->deleteLater();
    auto_calc_form_->deleteLater();
}

UnitType MultilayerInstallationNodeView::unit() const {
    // Falls back to metric when there is no API provider or no system API.
    return view_api_ && view_api_->getSystemApi() ? view_api_->getSystemApi()->getUnitType() : telm::pendio::METRIC;
}

std::string MultilayerInstallationNodeView::currentLayer() const { return ui->cmb_layers->currentText().toStdString(); }

void MultilayerInstallationNodeView::buildUi(QWidget* parent,
                                             telm::pendio::InstallationNodeContributionPtr contribution) {
    // Adding the view to the parent's layout reparents it there, which is what keeps it alive.
    if (parent && parent->layout()) parent->layout()->addWidget(this);
    ui->setupUi(this);
    // Binds the on_<object>_<signal> slots below to the widgets setupUi has just built.
    QMetaObject::connectSlotsByName(this);
    // Null if the contribution is not a MultilayerInstallationNode. Every handler checks node_ for
    // that case.
    node_ = std::dynamic_pointer_cast<MultilayerInstallationNode>(contribution);
    edit_channel_form_ = new EditChannelForm(view_api_, node_);
    // bead is 1-based while table rows are 0-based. For example, bead 3 updates row 2. The node is
    // updated before the row is redrawn.
    connect(edit_channel_form_, &EditChannelForm::sigEditChannel, this, [this](const ChannelParameter& pass) {
        if (!node_) return;
        node_->editChannel(currentLayer(), pass.bead, pass);
        updateChannel(static_cast<int>(pass.bead) - 1, pass);
    });
    FuncGlobal::setStyleSheet(this, ":/style.qss");
    // Builds the table and overlay before updateDescription and keyboardInit touch the other
    // widgets.
    initPassParam();
    qssInit();
    updateDescription(FilletWeld);
    keyboardInit();
    // The calculation dialog cannot be opened from this page until something enables the button.
    ui->pbn_auto_calc->setEnabled(false);
}

void MultilayerInstallationNodeView::qssInit() {
    FuncGlobal::setPropertyPlus("qproperty-font", "unit", ui->lbl_fillet_radius_unit);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_add_pass);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_auto_calc);
}

void MultilayerInstallationNodeView::keyboardInit() {
    // Without a user interface API or keyboard manager, the fields are left without on-screen
    // keyboards.
    if (!view_api_ || !view_api_->getUserInterfaceApi()) return;
    auto interaction = view_api_->getUserInterfaceApi()->getUserInteraction();
    auto keyboard = interaction ? interaction->getKeyboardManager() : nullptr;
    if (!keyboard) return;
    auto system = view_api_->getSystemApi();
    keyboard->registerPositiveDoubleKeyboard(
        ui->le_fillet_radius, {}, std::make_shared<telm::pendio::DoubleRangeValidator>([system] {
            const bool inches = system && system->getUnitType() == IMPERIAL;
            // Radii are entered between 1 and 1000 mm. In inches the same range is 1/25.4 to
            // 1000/25.4, about 0.039 to 39.37. The unit is read on each validation, so a unit
            // change takes effect without registering again.
            return telm::pendio::DoubleRangeValidator::Range{inches ? 1.0 / 25.4 : 1.0, inches ? 1000.0 / 25.4 : 1000.0};
        }));
    // A new name must be a valid name no other layout bears, or the layout could not be reached.
    auto otherNames = [this] {
        QStringList names = node_ ? node_->getAllLayerNames() : QStringList{};
        const int own = names.indexOf(ui->cmb_layers->currentText());
        // Leaving out the layout's own name lets the user confirm an unchanged name without it
        // counting as taken.
        if (own >= 0) names.removeAt(own);
        return names;
    };
    keyboard->registerStringKeyboard(
        ui->tbn_rename, [this] { return currentLayer(); },
        std::make_shared<VariableNameValidator1>(otherNames, true), [this](const std::string& name) {
            // With no layouts there is nothing to rename.
            if (!node_ || ui->cmb_layers->count() == 0) return;
            node_->renameLayer(currentLayer(), name);
            updateLayerNames(node_->getAllLayerNames());
            // The names are reloaded first because renaming changes the combo box entries. The
            // renamed layout is then selected by its new text.
            ui->cmb_layers->setCurrentText(QString::fromStdString(name));
        });
}

// A header of several words goes onto two lines where that makes it narrower: its column, sized
// to the header, then leaves the room to the skill names.
QStringList MultilayerInstallationNodeView::headerLabels() const {
    const QString length = lengthSuffix(unit());
    // The degree sign is built from UTF-8 so it does not depend on the source file's encoding.
    const QString degree = QString::fromUtf8("\u00b0");
    QStringList labels{pageText("Pass"),           pageText("Y(%1)").arg(length), pageText("Z(%1)").arg(length),
                       pageText("A(%1)").arg(degree), pageText("B(%1)").arg(degree), pageText("Skill Name"),
                       pageText("Enable Weld Seam"), QString()};
    const QFontMetrics metrics(ui->tbw_pass->font());
    for (int column = 0; column < ColumnCount; ++column)
        if (column != SkillName) labels[column] = table_text::headerOnTwoLines(labels[column], metrics);
    return labels;
}

void MultilayerInstallationNodeView::initPassParam() {
    auto* table = ui->tbw_pass;
    pass_header_labels_ = headerLabels();
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels(pass_header_labels_);
    // Rows use a fixed height, which the overlay matches.
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Skill names often share their start ("Butt_3mm_root_pass", "Butt_3mm_cap_weave").
    table_text::cutLongNamesInTheMiddle(table);
    table_text::namesOnTwoLines(table, SkillName);
    const QFontMetrics metrics(table->font());
    for (int column = 0; column < ColumnCount; ++column)
        table->setColumnWidth(column, table_text::headerWidth(pass_header_labels_[column], metrics) + 30);
    table->installEventFilter(this);
    table->verticalScrollBar()->installEventFilter(this);
    // Pass numbers are display row + 1. After a removal, every row from the first removed one is
    // renumbered; for example, deleting the second of four rows turns the old "3" and "4" into "2"
    // and "3". rowNumber relies on this to address passes in the node.
    connect(table->model(), &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int) {
        for (int row = first; row < ui->tbw_pass->rowCount(); ++row)
            if (auto* item = ui->tbw_pass->item(row, Pass)) item->setText(QString::number(row + 1));
    });

    // The overlay is a child of the pass table, so it is drawn on top of it and its position is
    // relative to it.
    auto* operations = new QTableWidget(0, 2, table);
    operations->setObjectName(kOperationColumn);
    operations->setHorizontalHeaderLabels({QString(), pageText("Operate")});
    // Room for two buttons of the wider operation text, each padded by 20 as in addOperationRow,
    // plus spacing and margins.
    const int width = 2 * operationTextWidth(metrics) + 66;
    // Column 0 shrinks to one pixel, so nearly the whole width goes to the Operate column. The
    // minimum section size must be lowered first, or the header would refuse the width of 1.
    operations->horizontalHeader()->setMinimumSectionSize(1);
    operations->setColumnWidth(0, 1);
    operations->setColumnWidth(1, width - 1);
    operations->setFixedWidth(width);
    // The pass table's Operate column is as wide as the overlay, so the overlay covers exactly
    // that column.
    table->setColumnWidth(Operate, width);
    operations->verticalHeader()->setVisible(false);
    operations->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The overlay has no scroll bars of its own; its scrolling follows the pass table.
    operations->setEditTriggers(QAbstractItemView::NoEditTriggers);
    operations->setSelectionBehavior(QAbstractItemView::SelectRows);
    operations->setSelectionMode(QAbstractItemView::NoSelection);
    operations->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    operations->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The two tables scroll and select together; the receiver's signals are blocked so the copy
    // does not echo back.
    auto follow = [](QTableWidget* from, QTableWidget* to) {
        connect(from->verticalScrollBar(), &QScrollBar::valueChanged, to, [to](int value) {
            const QSignalBlocker block(to->verticalScrollBar());
            to->verticalScrollBar()->setValue(value);
        });
        connect(from, &QTableWidget::currentCellChanged, to, [to](int row) {
            const QSignalBlocker block(to);
            to->selectRow(row);
        });
    };
    follow(table, operations);
    follow(operations, table);
    operations->show();
    // The table claims the room of all its columns (the skill names at their narrowest) and of a
    // vertical scroll bar, so that the operation column laid over its right edge covers none of
    // them: the settings beside it give way first.
    int columns = minimumSkillWidth(table, pass_header_labels_);
    for (int column = 0; column < ColumnCount; ++column)
        if (column != SkillName) columns += table->columnWidth(column);
    table->setMinimumWidth(columns + 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width());
}

QTableWidget* MultilayerInstallationNodeView::operationColumn() const {
    return ui->tbw_pass ? ui->tbw_pass->findChild<QTableWidget*>(kOperationColumn) : nullptr;
}

bool MultilayerInstallationNodeView::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // Passes the event on afterwards; the filter only schedules the reposition and never consumes
    // events.
    if (watched == ui->tbw_pass && (type == QEvent::Move || type == QEvent::Resize)) timer_resize_->start();
    if (watched == ui->tbw_pass->verticalScrollBar() && (type == QEvent::Show || type == QEvent::Hide))
        timer_resize_->start();
    return QWidget::eventFilter(watched, event);
}

void MultilayerInstallationNodeView::updateFreezeLastColumnPos() {
    auto* operations = operationColumn();
    if (!operations) return;
    auto* table = ui->tbw_pass;
    // Visible scroll bars are taken off the overlay's height and right edge so it does not cover
    // them.
    const int h_bar = table->horizontalScrollBar()->isVisible() ? table->horizontalScrollBar()->height() : 0;
    const int v_bar = table->verticalScrollBar()->isVisible() ? table->verticalScrollBar()->width() : 0;
    // The skill names take the room the other columns leave, but never less than their header:
    // below that the table scrolls sideways under the operation column.
    int others = 0;
    for (int column = 0; column < ColumnCount; ++column)
        if (column != SkillName) others += table->columnWidth(column);
    // For example, with a viewport 700 wide and the other columns 520, the skill names get 180, or
    // their minimum if that is larger.
    table->setColumnWidth(SkillName,
                          std::max(minimumSkillWidth(table, pass_header_labels_), table->viewport()->width() - others));
    // Not below 0: the timer can fire before the page has ever been shown (and has a height).
    operations->setFixedHeight(std::max(0, table->height() - 2 - h_bar));
    // Sits 1 pixel inside the frame at the top and to the left of any vertical scroll bar. For
    // example, a 600-wide table with a 200-wide overlay and a 16-wide bar puts it at x = 383.
    operations->move(table->width() - operations->width() - v_bar - 1, 1);
}

void MultilayerInstallationNodeView::showEvent(QShowEvent* event) {
    if (ui->tbw_pass) {
        // Headers are rebuilt on each show because the unit, and so the length suffix, may have
        // changed while hidden.
        pass_header_labels_ = headerLabels();
        ui->tbw_pass->setHorizontalHeaderLabels(pass_header_labels_);
    }
    QWidget::showEvent(event);
}

void MultilayerInstallationNodeView::openView() {
    if (!node_) return;
    updateLayerNames(node_->getAllLayerNames());
    QString name = QString::fromStdString(node_->get_default_layer_name());
    // updateLayerNames has just refilled the combo box, so this is the first layout, or empty when
    // there are none.
    if (name.isEmpty()) name = ui->cmb_layers->currentText();
    updateCurLayer(name);
    // The unit can change between openings, so the suffix is set on each open.
    ui->lbl_fillet_radius_unit->setText(lengthSuffix(unit()));
}

void MultilayerInstallationNodeView::updateLayerNames(const QStringList& names) {
    // Blocked so clearing and refilling do not fire on_cmb_layers_currentIndexChanged once per
    // item.
    const QSignalBlocker block(ui->cmb_layers);
    ui->cmb_layers->clear();
    // clear removed every icon, so the index of the default icon is forgotten.
    default_icon_index_ = -1;
    for (const auto& name : names) ui->cmb_layers->addItem(name);
    const bool any = !names.isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(ui->tbn_default), static_cast<QWidget*>(ui->tbn_rename), ui->wd_basic,
                       ui->wd_mult_channel})
        w->setEnabled(any);
    // Deleting needs at least two layouts, so at least one always remains.
    ui->tbn_delete->setEnabled(names.size() >= 2);
    // If the default name is not in the list, indexOf gives -1 and setDefaultIcon leaves all items
    // without the icon.
    if (node_) setDefaultIcon(names.indexOf(QString::fromStdString(node_->get_default_layer_name())));
}

void MultilayerInstallationNodeView::setDefaultIcon(int position) {
    if (position < 0) return;
    // Only one item carries the default icon: the old one is cleared before the new one is set.
    if (default_icon_index_ >= 0 && default_icon_index_ < ui->cmb_layers->count())
        ui->cmb_layers->setItemIcon(default_icon_index_, QIcon());
    ui->cmb_layers->setIconSize(QSize(18, 25));
    ui->cmb_layers->setItemIcon(position, QIcon("icon:default_2_normal.png"));
    default_icon_index_ = position;
}

void MultilayerInstallationNodeView::updateCurLayer(const QString& name) {
    // An empty name, as with no layouts, leaves the page as it is.
    if (name.isEmpty()) return;
    {
        // Blocked because setting the text would otherwise call back into this method through
        // on_cmb_layers_currentIndexChanged.
        const QSignalBlocker block(ui->cmb_layers);
        ui->cmb_layers->setCurrentText(name);
    }
    const auto layout = node_ ? node_->getLayer(name.toStdString()) : nullptr;
    // An unknown name leaves the fields and tables showing the previous layout.
    if (!layout) return;
    {
        // Blocked so showing the stored radius does not write it back to the node through
        // on_le_fillet_radius_textChanged.
        const QSignalBlocker block(ui->le_fillet_radius);
        ui->le_fillet_radius->setText(twoDecimals(shownLength(layout->transition_radius, unit())));
    }
    updateDescription(layout->path_weldtype);
    if (auto* operations = operationColumn()) {
        const QSignalBlocker block(operations);
        // Both tables are emptied before refilling, because addChannel appends a row to each and
        // their rows must line up.
        operations->setRowCount(0);
    }
    const QSignalBlocker block(ui->tbw_pass);
    ui->tbw_pass->setRowCount(0);
    for (const auto& pass : layout->channel_parameter) addChannel(pass);
}

void MultilayerInstallationNodeView::updateDescription(int type) {
    {
        const QSignalBlocker block(ui->cmb_weld_type);
        ui->cmb_weld_type->clear();
        // Only Fillet Weld is offered. When type is any other value, a V Groove Weld entry is put
        // first and selected, and the box is marked invalid for the style sheet.
        ui->cmb_weld_type->addItem(pageText("Fillet Weld"), static_cast<int>(FilletWeld));
        const int found = ui->cmb_weld_type->findData(type, Qt::UserRole);
        if (found >= 0) {
            ui->cmb_weld_type->setCurrentIndex(found);
            FuncGlobal::setPropertyPlus("box_valid", "valid", ui->cmb_weld_type);
        } else {
            ui->cmb_weld_type->insertItem(0, pageText("V Groove Weld"), static_cast<int>(VGrooveWeld));
            ui->cmb_weld_type->setCurrentIndex(0);
            FuncGlobal::setPropertyPlus("box_valid", "invalid", ui->cmb_weld_type);
        }
    }
    // Any type other than these two keeps the previous texts and picture.
    if (type != VGrooveWeld && type != FilletWeld) return;
    const auto& texts = kJointTexts[type];
    ui->lbl_y_description->setText(pageText(texts.y));
    ui->lbl_z_description->setText(pageText(texts.z));
    ui->lbl_a_description->setText(pageText(texts.a));
    ui->lbl_b_description->setText(pageText(texts.b));
    const QPixmap sketch(texts.sketch);
    // If the picture cannot be loaded, the previous one stays.
    if (sketch.isNull()) return;
    ui->lbl_description_icon->setPixmap(
        sketch.scaled(ui->lbl_description_icon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void MultilayerInstallationNodeView::addChannel(const ChannelParameter& pass) {
    auto* table = ui->tbw_pass;
    // Rows are always appended, so the new pass number is the new row count.
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, Pass, centred(QString::number(row + 1)));
    for (int column = Y; column <= SkillName; ++column) table->setItem(row, column, centred());
    table->setItem(row, EnableSeam, centred());
    auto* cell = new QWidget(table);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* check = new QCheckBox(cell);
    check->setObjectName("chk_enable_seam");
    layout->addStretch();
    layout->addWidget(check);
    layout->addStretch();
    table->setCellWidget(row, EnableSeam, cell);
    // The row is looked up at click time, not captured, because earlier rows may have been removed
    // since.
    connect(check, &QCheckBox::clicked, this, [this, cell](bool on) {
        const int at = rowOfCellWidget(cell, EnableSeam);
        if (node_ && at >= 0) node_->setSeamEnable(currentLayer(), rowNumber(at), on);
    });
    fillRow(row, pass);
    // The overlay row is inserted at the same index, which keeps both tables aligned.
    addOperationRow(row);
}

void MultilayerInstallationNodeView::addOperationRow(int row) {
    auto* operations = operationColumn();
    if (!operations) return;
    operations->insertRow(row);
    operations->setItem(row, 1, centred());
    auto* cell = new QWidget(operations);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    auto* edit = channel_ui::button(cell, "MultilayerInstallationNodeView", "pbn_edit", "Edit", QSize(0, 30));
    auto* remove = channel_ui::button(cell, "MultilayerInstallationNodeView", "pbn_delete", "Delete", QSize(0, 30));
    edit->setFixedHeight(30);
    remove->setFixedHeight(30);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_0", edit);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_14", remove);
    layout->addStretch();
    layout->addWidget(edit);
    layout->addWidget(remove);
    layout->addStretch();
    operations->setCellWidget(row, 1, cell);
    // Deferred to the next event-loop pass so the width uses the font the buttons have by then.
    // Both buttons get the same width, the wider text plus 20.
    QTimer::singleShot(0, edit, [edit, remove] {
        const int width = operationTextWidth(QFontMetrics(edit->font())) + 20;
        edit->setFixedWidth(width);
        remove->setFixedWidth(width);
    });
    connect(edit, &QPushButton::clicked, this, [this, cell] {
        const int at = rowOfCellWidget(cell, 1);
        if (!node_ || at < 0) return;
        // The editor receives the pass as the node holds it, looked up by its 1-based number.
        edit_channel_form_->editChannelParams(node_->getChannel(currentLayer(), rowNumber(at)));
    });
    connect(remove, &QPushButton::clicked, this, [this, cell] {
        const int at = rowOfCellWidget(cell, 1);
        if (!node_ || at < 0) return;
        // The node is changed first, then the overlay row, then the pass table row. Removing the
        // pass table row triggers renumbering of the rows below.
        node_->removeChannel(currentLayer(), rowNumber(at));
        if (auto* ops = operationColumn()) ops->removeRow(at);
        ui->tbw_pass->removeRow(at);
    });
}

int MultilayerInstallationNodeView::rowOfCellWidget(QWidget* cell, int column) const {
    // Column 1 means the overlay table; any other column is looked up in the pass table.
    auto* table = column == 1 ? operationColumn() : ui->tbw_pass;
    if (!table) return -1;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->cellWidget(row, column) == cell) return row;
    return -1;
}

std::size_t MultilayerInstallationNodeView::rowNumber(int row) const {
    const auto* item = ui->tbw_pass->item(row, Pass);
    // Gives the 1-based pass number shown in the Pass column, for example 3 for row 2. Gives 0 if
    // the row has no item.
    return item ? item->text().toUInt() : 0;
}

void MultilayerInstallationNodeView::fillRow(int row, const ChannelParameter& pass) {
    auto* table = ui->tbw_pass;
    const UnitType u = unit();
    // Stored in metres and shown in mm or inches. For example, 0.015 m shows as 15.00 mm or 0.59
    // in.
    table->item(row, Y)->setText(twoDecimals(shownLength(pass.y, u)));
    table->item(row, Z)->setText(twoDecimals(shownLength(pass.z, u)));
    // Stored in radians and shown in degrees. For example, π/2 shows as 90.00.
    table->item(row, A)->setText(twoDecimals(pass.A * 180.0 / M_PI));
    table->item(row, B)->setText(twoDecimals(pass.B * 180.0 / M_PI));
    bool known = false;
    // A skill counts as known only if the very same pointer is among the node's skills; an equal
    // copy does not.
    if (node_ && pass.skill_ptr)
        for (const auto& skill : node_->getAllSkillParams()) known = known || skill == pass.skill_ptr;
    auto* skill = table->item(row, SkillName);
    skill->setText(pass.skill_ptr ? QString::fromStdString(pass.skill_ptr->name) : QString());
    // An unknown or missing skill shows in red with an error icon. With no skill at all, the name
    // is empty too.
    skill->setForeground(known ? Qt::black : Qt::red);
    skill->setIcon(known ? QIcon() : QIcon(kErrorIcon));
    if (auto* cell = table->cellWidget(row, EnableSeam))
        if (auto* check = cell->findChild<QCheckBox*>("chk_enable_seam")) check->setChecked(pass.enable);
}

void MultilayerInstallationNodeView::updateChannel(int row, const ChannelParameter& pass) {
    // Rows outside the table, such as for bead 0, are ignored.
    if (row < 0 || row >= ui->tbw_pass->rowCount()) return;
    fillRow(row, pass);
}

void MultilayerInstallationNodeView::on_cmb_layers_currentIndexChanged(const QString& text) { updateCurLayer(text); }

void MultilayerInstallationNodeView::on_cmb_weld_type_currentIndexChanged(int index) {
    if (!node_ || index < 0) return;
    // The weld type is read from the item's data, not its position, because updateDescription may
    // put V Groove Weld first.
    const int type = ui->cmb_weld_type->itemData(index, Qt::UserRole).toInt();
    updateDescription(type);
    node_->setWeldType(currentLayer(), type);
}

void MultilayerInstallationNodeView::on_tbn_default_clicked() {
    if (!node_ || ui->cmb_layers->count() == 0) return;
    setDefaultIcon(ui->cmb_layers->currentIndex());
    // The icon moves first, then the node records the default by name.
    node_->set_default_layer_name(currentLayer());
}

void MultilayerInstallationNodeView::on_tbn_add_clicked() {
    if (!node_) return;
    const QStringList names = node_->getAllLayerNames();
    const QString name = welding::NameIncrease::guessName(
        names, QCoreApplication::translate("QObject", "Multi-Layer Multi-Pass") + "_1");
    // A new layout has a 0.02 m fillet radius, shown as 20.00 mm or 0.79 in, the Fillet Weld type
    // and no passes.
    LayersParameter layout{};
    layout.name = name.toStdString();
    layout.transition_radius = 0.02;
    layout.path_weldtype = FilletWeld;
    node_->addLayer(layout);
    updateLayerNames(node_->getAllLayerNames());
    // The name chosen by guessName is selected and loaded into the page.
    updateCurLayer(name);
}

void MultilayerInstallationNodeView::on_tbn_delete_clicked() {
    if (!node_) return;
    node_->removeLayer(currentLayer());
    updateLayerNames(node_->getAllLayerNames());
    // updateLayerNames leaves the first remaining layout current, so that layout is loaded.
    updateCurLayer(ui->cmb_layers->currentText());
}

void MultilayerInstallationNodeView::on_le_fillet_radius_textChanged(const QString& text) {
    if (!node_) return;
    // Text that is not a number converts to 0. For example, "20" in metric is stored as 0.02 m.
    node_->setFilletRadius(currentLayer(), storedLength(text.toDouble(), unit()));
}

void MultilayerInstallationNodeView::on_pbn_add_pass_clicked() {
    if (!node_) return;
    qDebug().noquote() << kWeldingLog << Q_FUNC_INFO;
    ChannelParameter pass;
    // The new pass takes the next number after the last row and the first skill in the node's
    // list, if there is one.
    pass.bead = static_cast<std::size_t>(ui->tbw_pass->rowCount()) + 1;
    const QStringList names = node_->getAllSkillNames();
    if (!names.isEmpty()) pass.skill_ptr = node_->getSkillParam(names.first().toStdString());
    // The node gets the pass before the table shows it.
    node_->addChannel(currentLayer(), pass);
    qDebug().noquote() << kWeldingLog << "add channel done";
    addChannel(pass);
}

void MultilayerInstallationNodeView::on_pbn_auto_calc_clicked() { auto_calc_form_->show(); }
