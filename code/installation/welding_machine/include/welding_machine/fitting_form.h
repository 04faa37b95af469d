#pragma once
// One page of the conversion-curve editor: the sample points of one conversion in a table beside
// their plot. Values are typed on the host's number keyboards through a fixed pool of line edits
// laid over the visible cells; each cell's range keeps both columns rising from row to row.
// GUI thread only.

#include <QAbstractTableModel>
#include <QList>
#include <QStyledItemDelegate>
#include <QWidget>
#include <vector>

#include <pendio/fwd.h>

#include "common/metatype/welding_curve.h"

class QLineEdit;
class Ui_FittingForm;

class FittingForm : public QWidget {
    Q_OBJECT

public:
    // The conversion a page edits; it only labels the plot.
    enum FittingType { FeedbackVoltage = 0, FeedbackCurrent = 1, SetVoltage = 2, SetCurrent = 3 };
    Q_ENUM(FittingType)

    enum TbwCurveColumn { TbwCurveColumn_ID = 0, TbwCurveColumn_Sim = 1, TbwCurveColumn_Actual = 2 };

    // The points of the table, in table order.
    class MatchingTableModel : public QAbstractTableModel {
    public:
        explicit MatchingTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

        int rowCount(const QModelIndex& parent = QModelIndex()) const override;
        int columnCount(const QModelIndex& parent = QModelIndex()) const override;
        QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
        bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
        QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
        Qt::ItemFlags flags(const QModelIndex& index) const override;

        // What the form reports and plots: the first row, then every row whose Simulated value is not 0.
        std::vector<WeldingDataPoint> getData() const;
        void appendRows(const std::vector<WeldingDataPoint>& points);
        void insertRow(int row, const WeldingDataPoint& point);
        void removeRowAt(int row);
        void clear();
        // Every row, blank ones included.
        const std::vector<WeldingDataPoint>& rows() const { return rows_; }

    private:
        std::vector<WeldingDataPoint> rows_;
    };

    // Paints the 1-based row number into the ID column.
    class MatchingTableDelegate : public QStyledItemDelegate {
    public:
        using QStyledItemDelegate::QStyledItemDelegate;
        void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    };

    FittingForm(telm::pendio::ViewApiProviderPtr system_api, QWidget* parent = nullptr);
    ~FittingForm() override;

    void setFittingType(const FittingType& type);
    // Replaces every row; reports nothing.
    void setData(const std::vector<WeldingDataPoint>& points);

    Ui_FittingForm* form() const { return ui; }
    MatchingTableModel* model() const { return model_; }
    // The line edit laid over the cell this pass, or null when the cell got none.
    QLineEdit* editorAt(int row, int column) const;

signals:
    void sigDataChanged(const std::vector<WeldingDataPoint>& points);

public slots:
    void updateEditorsTable();

private slots:
    void slotTableSelectChanged(const QModelIndex& current, const QModelIndex& previous);
    void on_pbn_add_clicked();
    void on_pbn_delete_clicked();
    void on_pbn_reset_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePolyfit();
    void initEditorPool();
    void updateAddEnabled();
    void commit(int row, int column, const QString& text);
    void layOutEditors();

    Ui_FittingForm* ui;
    telm::pendio::ViewApiProviderPtr system_api_;
    MatchingTableModel* model_ = nullptr;
    QList<QWidget*> wd_editors_;
    QList<QLineEdit*> le_editors_;
    int max_visible_line_ = 15;
    QList<QPair<int, int>> editor_cells_;  // the cell each used editor lies over, index for index
};
