#pragma once
// A small self-closing notice with an icon and a line of text, stacked near the top of its page. A
// text too long for the page wraps: the toast, centred over its parent, stays within its page.
#include <QPointer>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QLabel;
class QTimer;

class ToastForm : public QWidget {
  Q_OBJECT
  Q_PROPERTY(Type type_ READ getType WRITE setType)

 public:
  enum Type { NoIcon = 0, Information = 1, Warning = 2, Error = 3, Successed = 4 };
  Q_ENUM(Type)

  explicit ToastForm(QWidget* parent = nullptr);
  // Leaves the toast stack even when destroyed while shown (e.g. with its page).
  ~ToastForm() override;

  // Also writes the kind's number to the dynamic property "type" that the style sheet selects on.
  void setType(Type type);
  Type getType() const { return type_; }
  void setText(const QString& text);
  QString text() const;
  // The close timer's interval; 0 or less keeps the toast until something closes it.
  void setTimeout(int msec);
  // A manually managed toast is neither stacked nor moved by the toast stack.
  void setManualManage(bool manual) { manual_managed_ = manual; }
  bool isManualManaged() const { return manual_managed_; }
  // Shows the toast, or restarts the countdown of a visible one.
  void showAnimation(int msec);

  // The pages' one-call notice: a toast deleted once it closes. While the same notice is still
  // shown over the same parent, that toast only starts its time again: one toast per message.
  // `page`, the page that raised it, takes its toast along when it is left (hidden) or deleted,
  // so that the notice never covers another page.
  static void showTip(Type type, const QString& text, int timeout = 3000, QWidget* parent = nullptr,
                      QWidget* page = nullptr);
  // Closes the toast as soon as `page` is hidden or deleted; null: no page.
  void belongTo(QWidget* page);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Ui {
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lbl_icon = nullptr;
    QLabel* lbl_text = nullptr;
  };

  void setupUi();
  // One line when it fits, else the text wrapped within the widest the toast may be.
  void fitText();
  // The widest the toast may be, centred over its parent, and still lie within its page (the parent
  // itself without one, the screen without a parent).
  int widest() const;
  // Once the event at hand is done: fitted to the page as then laid out and placed again.
  void placeAgainLater();

  std::unique_ptr<Ui> ui;
  Type type_ = Information;
  QTimer* timer_delete_ = nullptr;
  bool manual_managed_ = false;
  QPointer<QWidget> page_;
};
