#pragma once
// Places items left to right and wraps them onto new rows, like words in a paragraph.
#include <QLayout>
#include <QList>
#include <QStyle>

class FlowLayout : public QLayout {
  Q_OBJECT
  Q_PROPERTY(int h_space READ get_h_space WRITE set_h_space NOTIFY sig_h_space_changed)
  Q_PROPERTY(int v_space READ get_v_space WRITE set_v_space NOTIFY sig_v_space_changed)

 public:
  // A negative spacing takes the spacing from the parent widget's style or the parent layout.
  explicit FlowLayout(QWidget* parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
  explicit FlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return itemList.size(); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  // Sets both spacings (no relayout, no signal).
  void setMargins(int h_value, int v_value);
  int get_h_space() const { return h_space_; }
  int get_v_space() const { return v_space_; }
  void set_h_space(int value);
  void set_v_space(int value);
  int horizontalSpacing() const;
  int verticalSpacing() const;

  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override { return minimumSize(); }
  void setGeometry(const QRect& rect) override;

 signals:
  void sig_h_space_changed(int value);
  void sig_v_space_changed(int value);

 private:
  int doLayout(const QRect& rect, bool testOnly) const;
  int smartSpacing(QStyle::PixelMetric pm) const;
  int itemSpacing(QLayoutItem* item, Qt::Orientation orientation) const;

  QList<QLayoutItem*> itemList;
  int h_space_;
  int v_space_;
};
