#pragma once
// A table whose cell widgets are shown only while their cells are in sight. Qt works through
// every shown sibling for each widget it paints, so a table of thousands of rows with all its
// cell widgets shown takes time growing with the square of its rows to open and to repaint.

#include <QTableWidget>
#include <initializer_list>
#include <utility>
#include <vector>

class SightTable : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // The columns that hold cell widgets; until they are given, the table places its widgets as
    // any table does.
    void setWidgetColumns(std::vector<int> columns) { widget_columns_ = std::move(columns); }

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
        for (int row = 0; row < rowCount(); ++row) {
            for (int col : widget_columns_) {
                QWidget* widget = cellWidget(row, col);
                if (!widget) continue;
                const QRect cell = visualRect(model()->index(row, col));
                if (cell.isValid() && cell.intersects(sight)) {
                    widget->setGeometry(cell);
                    widget->show();
                } else if (!widget->isHidden()) {
                    widget->hide();
                }
            }
        }
    }

    std::vector<int> widget_columns_;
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
