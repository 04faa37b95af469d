#pragma once
// AttributeViewForm: the scroll area in the seam editor's right column that holds the attribute
// panel of the node selected in the tree. The editor connects the tree view's click signal to
// slot_node_clicked; after every click and resize the container is resized (queued) to what the
// current page wants, so that a large page scrolls down instead of being squeezed. It never
// scrolls sideways: it asks for the width of the widest page. GUI thread only.
#include <QScrollArea>

class AttributePanel;
class QResizeEvent;
class WeldingProgramNodeView;
class WeldTreeItem;
class WeldTreeView;

class AttributeViewForm : public QScrollArea {
    Q_OBJECT
public:
    AttributeViewForm(WeldingProgramNodeView* view, WeldTreeView* host, QWidget* parent);
    ~AttributeViewForm() override;

    // Posts a queued resize of the container to the panel's size hint.
    void updateLayout();

    AttributePanel* panel() const { return wd_attr_; }
    // As wide as the panel's widest page and a vertical scroll bar.
    QSize minimumSizeHint() const override;

public slots:
    // Shows the node's page (the empty page for null), then updateLayout().
    void slot_node_clicked(WeldTreeItem* node);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void init();

    QWidget* wd_container_ = nullptr;
    AttributePanel* wd_attr_ = nullptr;
};
