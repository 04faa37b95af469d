#pragma once
// The plug-in's modal message dialog: frameless, with a title bar, an optional state picture, a
// scrolling text area and a row of buttons with the kit's own labels. Static functions show a box
// and return the button pressed; a countdown can close it; it can be dragged, re-centres after
// each resize, ignores Escape, and closes on a hidden focus-loss rhythm (the exit gesture).
// GUI thread only; the static functions wait in a nested event loop.
#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QList>
#include <QPointer>
#include <QSize>

class QPushButton;
class QTimer;
class Ui_MessageBox;

class MessageBox : public QDialog {
    Q_OBJECT

public:
    enum Icon {
        NoIcon = 0,
        Information = 1,
        Warning = 2,
        Critical = 3,
        Question = 4,
        Shutdown = 5
    };
    Q_ENUM(Icon)

    // One step of the exit gesture for a focus loss at `now` (ms since the epoch), given the
    // times of the losses so far: Recorded (kept), Cleared (sequence broken) or Exit.
    enum class GestureStep { Recorded, Cleared, Exit };
    static GestureStep exitGestureStep(QList<quint64>& stamps, quint64 now);

    explicit MessageBox(QWidget* parent = nullptr);
    ~MessageBox() override;

    void setWindowTitle(const QString& title);
    QString getWindowTitle() const;
    void setText(const QString& text);
    QString getText() const;
    void appendContentText(const QString& text);
    // Shows the state picture for Information, Warning, Critical, Question and Shutdown (through
    // the style property "qproperty-border-image"); hides it for anything else.
    void setIcon(int icon);

    void setStandardButtons(QDialogButtonBox::StandardButtons buttons);
    QPushButton* addButton(QDialogButtonBox::StandardButton button);
    QPushButton* addButton(const QString& text, QDialogButtonBox::ButtonRole role);
    void addButton(QAbstractButton* button, QDialogButtonBox::ButtonRole role);
    void removeButton(QAbstractButton* button);
    void clearAllButton();
    void setDefaultButton(QDialogButtonBox::StandardButton button);
    QAbstractButton* clickedButton() const { return clicked_button_; }
    QDialogButtonBox::StandardButton standardButton(QAbstractButton* button) const;
    // The kit's label of a standard button (translated in the context "MessageBox"); empty for
    // any other code.
    static QString getStandardButtonText(int code);
    void open(QObject* receiver, const char* member);

    // Closes the box with `button` after `seconds`, counting down on that button's label.
    void setTimeOutClose(bool enable, unsigned seconds, QDialogButtonBox::StandardButton button);
    // Clicks a custom button after `seconds`; a null button only disarms the countdown.
    void setTimeOutClose(bool enable, unsigned seconds, QAbstractButton* button);

    // Show a box and wait for it. information returns the clicked standard button (0 when the
    // box closed otherwise), the others the dialog's result; all return 0 when the box was
    // destroyed with its parent during the wait.
    static int information(
        QWidget* parent, const QString& title, const QString& text,
        QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
        QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);
    static int question(
        QWidget* parent, const QString& title, const QString& text,
        QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Yes | QDialogButtonBox::No,
        QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);
    static int warning(QWidget* parent, const QString& title, const QString& text,
                       QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
                       QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);
    static int critical(
        QWidget* parent, const QString& title, const QString& text,
        QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
        QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);
    static int shutdown(
        QWidget* parent, const QString& title, const QString& text,
        QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
        QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);

signals:
    void buttonClicked(QAbstractButton* button);

public slots:
    // Escape and other rejections leave the box open.
    void reject() override;
    void slotButtonGroupBoxClicked(QAbstractButton* button);
    void updateButtonTimeCount();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

private:
    struct StaticKind;
    static int showAndWait(const StaticKind& kind, QWidget* parent, const QString& title,
                           const QString& text, QDialogButtonBox::StandardButtons buttons,
                           QDialogButtonBox::StandardButton defaultButton);
    void updateMsgBoxAppearance();

    Ui_MessageBox* ui;
    bool pressed_ = false;
    QPoint point_;
    QDialogButtonBox* dlg_btn_box_;
    QSize max_available_size;
    QSize minimum_size{125, 35};
    QPointer<QAbstractButton> clicked_button_;
    bool timeout_close_ = false;
    QTimer* auto_close_timer_;
    int timeout_line_ = 0;
    int default_btn_ = 0;
    QPointer<QAbstractButton> default_button_;
    QList<quint64> time_stamp_lst_;
};
