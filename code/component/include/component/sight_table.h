#pragma once
// A table whose cell widgets are shown only while their cells are in sight. Qt works through
// every shown sibling for each widget it paints, so a table of thousands of rows with all its
// cell widgets shown takes time growing with the square of its rows to open and to repaint.

#include <QPointer>
#include <QTableWidget>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class SightTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // The columns that hold cell widgets; until they are given, the table places its widgets as
    // any table does.
    void setWidgetColumns(std::vector<int> columns) { widget_columns_ = std::move(columns); }
    // Makes a row's cell widgets when the row first comes into sight rather than up front: a
    // program of thousands of rows then opens in the time of its few rows in sight. Every cell
    // widget of such a table comes from `make`, called with the row.
    void setRowWidgetMaker(std::function<void(int row)> make) { make_row_ = std::move(make); }

protected:
    // The item view's own placing shows every cell widget wherever its cell lies.
    void updateEditorGeometries() override {
        if (widget_columns_.empty())
            QTableWidget::updateEditorGeometries();
        else
            placeCellWidgets();
    }
    void scrollContentsBy(int dx, int dy) override {
        QTableWidget::scrollContentsBy(dx, dy);
        placeCellWidgets();
    }

private:
    void placeCellWidgets() {
        const QRect sight = viewport()->rect();
        int first = rowAt(sight.top());
        int last = rowAt(sight.bottom());
        if (first < 0) first = rowCount();  // no row in sight
        if (last < 0) last = rowCount() - 1;
        if (make_row_) {
            for (int row = first; row <= last; ++row) {
                if (!hasAllWidgets(row)) make_row_(row);
            }
        }
        std::vector<QPointer<QWidget>> shown;
        for (int row = first; row <= last; ++row) {
            for (int col : widget_columns_) {
                QWidget* widget = cellWidget(row, col);
                if (!widget) continue;
                const QRect cell = visualRect(model()->index(row, col));
                if (cell.isValid() && cell.intersects(sight)) {
                    widget->setGeometry(cell);
                    widget->show();
                    shown.emplace_back(widget);
                } else if (!widget->isHidden()) {
                    widget->hide();
                }
            }
        }
        if (make_row_) {
            // Only rows that were in sight have shown widgets.
            for (const QPointer<QWidget>& widget : shown_) {
                if (widget && !widget->isHidden() && std::find(shown.begin(), shown.end(), widget) == shown.end())
                    widget->hide();
            }
        } else {
            // Widgets set up front show wherever their rows lie.
            for (int row = 0; row < rowCount(); ++row) {
                if (row >= first && row <= last) continue;
                for (int col : widget_columns_) {
                    QWidget* widget = cellWidget(row, col);
                    if (widget && !widget->isHidden()) widget->hide();
                }
            }
        }
        shown_ = std::move(shown);
    }

    bool hasAllWidgets(int row) const {
        return std::all_of(widget_columns_.begin(), widget_columns_.end(),
                           [&](int col) { return cellWidget(row, col) != nullptr; });
    }

    std::vector<int> widget_columns_;
    std::function<void(int row)> make_row_;
    std::vector<QPointer<QWidget>> shown_;  // placed in sight by the last pass
};

// Keeps the cell area of tables out of sight while it lives. A cell widget is shown where it
// happens to be and only moved to its cell by the table's next layout; shown over the visible
// rows, each would be repainted with all the others. Filled behind this guard and laid out before
// it ends, the new widgets of a SightTable stay hidden unless their cells are in sight.
class CellsOutOfSight {
public:
    explicit CellsOutOfSight(std::initializer_list<QTableWidget*> tables) {
        for (QTableWidget* table : tables) {
            if (table && table->viewport()->isVisible()) hidden_.push_back(table->viewport());
        }
        for (QWidget* viewport : hidden_) viewport->hide();
    }
    ~CellsOutOfSight() {
        for (QWidget* viewport : hidden_) viewport->show();
    }
    CellsOutOfSight(const CellsOutOfSight&) = delete;
    CellsOutOfSight& operator=(const CellsOutOfSight&) = delete;

private:
    std::vector<QWidget*> hidden_;
};
