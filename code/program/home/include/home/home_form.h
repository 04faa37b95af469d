#pragma once
// The seam list page of the welding program node: the seam table beside a read-only preview of
// the selected seam's tree, "New Seam" and "Clear Seam", and the restart back-off controls (the
// retract switch and distance). It reads and changes seams only through the view's node; opening
// a seam for editing is the view's job, asked for by signal_new_project and signal_edit_project.
//
// The retract distance is kept in metres, converted with the unit it was typed in, and shown in
// the unit in force whenever the page is shown. GUI thread only.
#include <QList>
#include <QString>
#include <QWidget>

#include "home/project_table.h"

class WeldingProgramNodeView;
class WeldTreeView;
struct Ui_HomeForm;

class HomeForm : public QWidget {
  Q_OBJECT
 public:
  // Largest back-off, in metres (100 mm).
  static constexpr double kMaxRetractDistance = 0.1;

  HomeForm(WeldingProgramNodeView* view, QWidget* parent = nullptr);
  ~HomeForm() override;

  // Shows the list, previews the selected seam (the first when none) and marks failing seams.
  void updateUi(const QList<ProjectData>& projects);
  // The switch enabled or not; either way unticked, with the distance "0".
  void enableRetract(bool enable);
  bool isRetractOpen() const;
  // The back-off distance in metres: a finite value within 0..0.1, else 0 (no back-off).
  double getRetractDistance() const;

  ProjectTable* table() const { return table_; }
  WeldTreeView* preview() const { return wtree_view_; }

 public slots:
  void on_pbn_new_seam_clicked();
  void on_pbn_clear_seam_clicked();
  void on_cbx_enable_retract_stateChanged(int state);
  void onViewProject(QString project_name);

 signals:
  // A new seam of that name is to be opened in the editor.
  void signal_new_project(QString new_name);
  // The named seam is to be edited.
  void signal_edit_project(QString name);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void initUi();
  void registerRetractKeyboard();
  int unitType() const;
  QString unitSuffix() const;
  // Scales the preview so that its rows fit its width (never up).
  void fitPreview();
  // Writes the kept distance and its unit label in the unit in force.
  void showRetractDistance();
  void onRetractTextChanged(const QString& text);

  Ui_HomeForm* ui;
  WeldingProgramNodeView* inter_view_;
  ProjectTable* table_ = nullptr;
  WeldTreeView* wtree_view_ = nullptr;
  // The distance as typed, in metres (may be out of range or not finite until checked).
  double retract_distance_ = 0.0;
  bool writing_retract_ = false;
  // The check failure last toasted for the seam in the preview (seam, node and message): the
  // list is refreshed on every return to it, and an unchanged failure is not toasted again.
  QString toasted_failure_;
};
