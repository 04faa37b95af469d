#pragma once
// The scene of one weld tree together with its editing logic: the view that shows it, the page
// context it reads installation data through, and the seam's name.
#include <QPointer>
#include <QString>

#include "tree/wtree.h"

class WeldTreeContext;
class WeldTreeView;

class WeldTreeEngine : public WeldTree {
  Q_OBJECT
 public:
  // The view is held through a guarded pointer; the context may be null and must outlive the
  // engine when it is not.
  WeldTreeEngine(WTree::EditMode mode, WeldTreeView* view, WeldTreeContext* context, QObject* parent = nullptr);
  ~WeldTreeEngine() override;

  const QString& projectName() const { return project_name_; }
  WeldTreeView* view() const { return view_; }
  WeldTreeContext* context() const { return inter_view_; }

 private:
  QString project_name_;
  QPointer<WeldTreeView> view_;
  WeldTreeContext* inter_view_;
};
