#pragma once
// IntersectionCfgForm: the choice of the points of an intersection node's two reference lines,
// one tab per line, a grid of tick boxes over the candidate points. Confirm needs two points per
// line and then emits sigFinished(true); Cancel emits sigFinished(false). GUI thread only.
#include <QSize>
#include <QVector>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "common/metatype/weld_flow.h"

class FramelessWidget;
class QTableWidget;
class WeldingProgramNodeView;
struct Ui_IntersectionCfgForm;

class IntersectionCfgForm : public QWidget {
    Q_OBJECT
public:
    // Point columns per tab.
    static constexpr int COL_NUM = 5;

    IntersectionCfgForm(WeldingProgramNodeView* view, QWidget* parent);
    ~IntersectionCfgForm() override;

    // Both tabs list the points (the last first); ticks follow "ref_line1" and "ref_line2".
    void setInput(const QVector<RoadPointSimple>& pts,
                  const std::map<std::string, std::vector<std::string>>& intersection_ref_lines);
    std::vector<RoadPointSimple> getLine1() const;
    std::vector<RoadPointSimple> getLine2() const;
    QSize minimumSizeHint() const override { return QSize(600, 400); }

    Ui_IntersectionCfgForm* form() const { return ui; }
    FramelessWidget* container() const { return wd_frmless_; }

signals:
    void sigFinished(bool ok);

private:
    void uiInit();
    void keyboardInit() {}
    void qssInit();
    void onConfirm();
    std::vector<RoadPointSimple> getLine(QTableWidget* table) const;

    Ui_IntersectionCfgForm* ui = nullptr;
    WeldingProgramNodeView* inter_view_ = nullptr;
    FramelessWidget* wd_frmless_ = nullptr;
};
