#pragma once
// Saves the painter, switches antialiasing on, and restores the painter when the scope ends.
#include <QPainter>

namespace WTree {

class PainterScope {
 public:
  explicit PainterScope(QPainter* painter) : painter_(painter) {
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, true);
  }
  ~PainterScope() { painter_->restore(); }
  PainterScope(const PainterScope&) = delete;
  PainterScope& operator=(const PainterScope&) = delete;

 private:
  QPainter* painter_;
};

}  // namespace WTree
