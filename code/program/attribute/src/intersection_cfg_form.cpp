/*
 * Lets the user tick, in two tabs, which road points make up each of two lines of an intersection.
 * setInput fills both tables from one point list and from the uuids already stored under
 * "ref_line1" and "ref_line2". Each cell carries its whole point as user data, and
 * getLine1/getLine2 read the ticked ones back from there. Confirm emits sigFinished(true) only
 * when both lines have at least two ticked points, and otherwise shows a warning toast. Cancel
 * always emits sigFinished(false).
 */
#include "attribute/intersection_cfg_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/metatype/qt_meta_types.h"
#include "component/form_builders.h"
#include "component/frameless_widget.h"
#include "component/toast_form.h"
#include "global/func_global.h"
#include "global/guarded.h"
#include "main_window.h"

// The form's widgets; texts in the context "IntersectionCfgForm".
struct Ui_IntersectionCfgForm {
    QTabWidget* tabw_line;
    QWidget* tab_line1;
    QTableWidget* tbw_line1;
    QWidget* tab_line2;
    QTableWidget* tbw_line2;
    QWidget* widget;
    QPushButton* pbn_cancel;
    QPushButton* pbn_confirm;

    // The tab widget takes the spare height (stretch 1). Below it, a bar centres the two 140×36
    // buttons between two stretches. The tab lambda writes the page and table pointers through its
    // reference parameters, so tbw_line1 and tbw_line2 exist only after both calls.
    void setupUi(QWidget* form) {
        using form_ui::named;
        auto tr = [](const char* text) {
            return QCoreApplication::translate("IntersectionCfgForm", text);
        };
        form->setObjectName("IntersectionCfgForm");
        form->setWindowTitle(tr("Form"));
        form->resize(696, 470);
        auto* outer = new QVBoxLayout(form);
        tabw_line = named<QTabWidget>(form, "tabw_line");
        auto tab = [&](QWidget*& page, const char* page_name, QTableWidget*& table,
                       const char* table_name, const char* title) {
            page = named<QWidget>(tabw_line, page_name);
            auto* l = new QVBoxLayout(page);
            table = named<QTableWidget>(page, table_name);
            table->horizontalHeader()->setVisible(false);
            table->verticalHeader()->setVisible(false);
            l->addWidget(table);
            tabw_line->addTab(page, tr(title));
        };
        tab(tab_line1, "tab_line1", tbw_line1, "tbw_line1", "Line1");
        tab(tab_line2, "tab_line2", tbw_line2, "tbw_line2", "Line2");
        tbw_line1->setSelectionMode(QAbstractItemView::NoSelection);
        outer->addWidget(tabw_line, 1);
        widget = named<QWidget>(form, "widget");
        widget->setMinimumHeight(40);
        auto* bar = new QHBoxLayout(widget);
        pbn_cancel = named<QPushButton>(widget, "pbn_cancel");
        pbn_cancel->setText(tr("Cancel"));
        pbn_confirm = named<QPushButton>(widget, "pbn_confirm");
        pbn_confirm->setText(tr("Confirm"));
        bar->addStretch();
        for (QPushButton* b : {pbn_cancel, pbn_confirm}) {
            b->setFixedSize(140, 36);
            bar->addWidget(b);
        }
        bar->addStretch();
        outer->addWidget(widget);
    }
};

namespace {

// The tab's grid over the points, the last point first; ticked where the uuid is listed.
void fillTable(QTableWidget* table, const QVector<RoadPointSimple>& pts,
               const std::vector<std::string>& ticked) {
    // Cells are filled row by row with the points in reverse: cell i holds pts[n - 1 - i] at row i
    // / cols, column i % cols. The row count rounds up, so 7 points over 3 columns give 3 rows,
    // and the last row holds one item.
    const int n = pts.size();
    const int cols = IntersectionCfgForm::COL_NUM;
    // clear() drops the items of an earlier call, so calling setInput again starts from an empty
    // grid.
    table->clear();
    table->setRowCount((n + cols - 1) / cols);
    table->setColumnCount(cols);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setDefaultSectionSize(50);
    table->verticalHeader()->setDefaultSectionSize(40);
    table->setFocusPolicy(Qt::NoFocus);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < n; ++i) {
        const RoadPointSimple& pt = pts.at(n - 1 - i);
        auto* item = new QTableWidgetItem(QString::fromStdString(pt.name));
        // getLine reads the point back from this user data, not from the cell text, which shows
        // only the name.
        item->setData(Qt::UserRole, QVariant::fromValue(pt));
        // A cell is ticked when its point's uuid is among the stored uuids for this line. A uuid
        // that matches no point ticks nothing.
        const bool on = std::find(ticked.begin(), ticked.end(), pt.uuid) != ticked.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        table->setItem(i / cols, i % cols, item);
    }
}

}  // namespace

IntersectionCfgForm::IntersectionCfgForm(WeldingProgramNodeView* view, QWidget* parent)
    : QWidget(parent), ui(new Ui_IntersectionCfgForm), inter_view_(view) {
    ui->setupUi(this);
    uiInit();
    keyboardInit();
    qssInit();
}

IntersectionCfgForm::~IntersectionCfgForm() { delete ui; }

void IntersectionCfgForm::uiInit() {
    wd_frmless_ =
        FramelessWidget::embed(this, QCoreApplication::translate("QObject", "Select Lines"), false);
    connect(ui->pbn_cancel, &QPushButton::clicked, this, [this] { emit sigFinished(false); });
    connect(ui->pbn_confirm, &QPushButton::clicked, this,
            [this] { welding::guarded("IntersectionCfgForm confirm", [&] { onConfirm(); }); });
}

void IntersectionCfgForm::qssInit() {
    FuncGlobal::setStyleSheet(this, ":/style.qss");
    FuncGlobal::setPropertyPlus("qproperty", "pbn_7", ui->pbn_cancel, false);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_0", ui->pbn_confirm, false);
}

void IntersectionCfgForm::setInput(
    const QVector<RoadPointSimple>& pts,
    const std::map<std::string, std::vector<std::string>>& intersection_ref_lines) {
    // The form always opens on the first line's tab. A key missing from the map gives an empty
    // list, so nothing is ticked in that tab.
    ui->tabw_line->setCurrentIndex(0);
    auto line = [&](const char* key) {
        const auto it = intersection_ref_lines.find(key);
        return it == intersection_ref_lines.end() ? std::vector<std::string>{} : it->second;
    };
    fillTable(ui->tbw_line1, pts, line("ref_line1"));
    fillTable(ui->tbw_line2, pts, line("ref_line2"));
}

std::vector<RoadPointSimple> IntersectionCfgForm::getLine(QTableWidget* table) const {
    std::vector<RoadPointSimple> points;
    // Cells are read row by row, left to right, so the result follows the table's reversed point
    // order. A cell is skipped when it has no item, is not checked, or does not hold a
    // RoadPointSimple.
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            if (!item || item->checkState() != Qt::Checked) continue;
            const QVariant data = item->data(Qt::UserRole);
            if (data.canConvert<RoadPointSimple>()) points.push_back(data.value<RoadPointSimple>());
        }
    }
    return points;
}

std::vector<RoadPointSimple> IntersectionCfgForm::getLine1() const {
    return getLine(ui->tbw_line1);
}
std::vector<RoadPointSimple> IntersectionCfgForm::getLine2() const {
    return getLine(ui->tbw_line2);
}

void IntersectionCfgForm::onConfirm() {
    // On failure the form stays open with a toast over the main window, and no signal is emitted.
    const bool valid = getLine1().size() >= 2 && getLine2().size() >= 2;
    if (!valid) {
        ToastForm::showTip(ToastForm::Warning, tr("Each line must select at least 2 points."),
                           attribute_ui::kToastMs, attribute_ui::mainWindow(), this);
        return;
    }
    emit sigFinished(true);
}
