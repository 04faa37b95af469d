#pragma once
// The seam table's horizontal header: a select-all box floated over the first section. Only an
// operator's click on the box is reported; setting it from code is silent. GUI thread only.
#include <QHeaderView>

class QCheckBox;

class ProjectsHeaderView : public QHeaderView {
  Q_OBJECT
 public:
  ProjectsHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

  // Sets the box with its signals blocked.
  void setCheckBoxChecked(bool checked);
  QCheckBox* checkBox() const { return chk_all_; }

 signals:
  // The operator clicked the box; carries its new state.
  void stateChanged(bool checked);

 public slots:
  // Keeps the box 10 px into section 0 (following horizontal scrolling), centred vertically.
  void updateCheckBoxPosition();

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  QCheckBox* chk_all_ = nullptr;
};
