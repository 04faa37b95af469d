#pragma once
// The frameless floating container the plug-in's dialogs wrap themselves in: an optional title
// bar, rounded corners with a soft shadow or a semi-transparent mask over the window under it, a
// central cell or a drawer at the right edge, and dragging by the mouse (not with the mask).
// A form embeds itself once (embed) and then just shows and hides itself: the container follows
// it, and follows the moves of its own parent window. GUI thread only.
#include <QWidget>

class Ui_FramelessWidget;

class FramelessWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool has_title_bar READ get_has_title_bar WRITE set_has_title_bar NOTIFY
                   sig_has_title_bar_changed)
    Q_PROPERTY(bool has_mask_layer READ get_has_mask_layer WRITE set_has_mask_layer NOTIFY
                   sig_has_mask_layer_changed)

public:
    explicit FramelessWidget(QWidget* parent = nullptr);
    ~FramelessWidget() override;

    // Wraps wd (no title bar) in a container beside it: in the right drawer or the central cell.
    static FramelessWidget* embed(QWidget* wd, bool has_mask_layer = false, bool is_drawer = false);
    // Wraps wd in a container with a title bar showing `title`.
    static FramelessWidget* embed(QWidget* wd, const QString& title, bool has_mask_layer = false);

    void setTitle(const QString& title);
    void setTitleAlignment(Qt::Alignment alignment);
    // Puts wd in the central cell, releasing (deleting later) a different widget that was there.
    void setCentralWidget(QWidget* wd);
    // Puts wd in the drawer at the right edge.
    void setRightDrawer(QWidget* wd);

    bool get_has_title_bar() const { return has_title_bar_; }
    bool get_has_mask_layer() const { return has_mask_layer_; }

public slots:
    void set_has_title_bar(bool value);
    void set_has_mask_layer(bool value);

signals:
    void sig_has_title_bar_changed(bool value);
    void sig_has_mask_layer_changed(bool value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void slotHasTitleBarChanged();
    void slotHasMaskLayerChanged();

private:
    void setupUi();
    // The widget the container follows: the drawer's or the central cell's.
    QWidget* embeddedWidget() const;
    void place(QWidget* wd, bool is_drawer);

    Ui_FramelessWidget* ui;
    bool press_ = false;
    QPoint pos_;
    bool is_drawer_ = false;
    bool has_title_bar_ = false;
    bool has_mask_layer_ = false;
};
