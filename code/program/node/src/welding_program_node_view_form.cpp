/*
 * Builds the program node view's widget tree by hand, in the shape of a Qt form class. setupUi
 * puts an expanding main frame above a status bar of fixed height. It fills that bar left to right
 * with the run-mode group, two reading groups and three TouchPbn buttons, parted by expanding
 * spacers. The helpers in the anonymous namespace create named, parented children and zero-margin
 * rows. readingGroup writes each label it creates back into the Ui_ member it was given.
 * retranslateUi dereferences every label and button member, so it needs setupUi to have run first;
 * setupUi calls it itself.
 */
#include "welding_program_node_view_form.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMetaObject>
#include <QSpacerItem>

#include "component/touch_button.h"

namespace {

// Every text is looked up under the fixed context "WeldingProgramNodeView", so translation files
// must use that context.
QString viewText(const char* text) { return QCoreApplication::translate("WeldingProgramNodeView", text); }

template <typename W>
W* make(QWidget* parent, const char* name) {
    // The parent takes ownership through Qt's parent-child tree; nothing here deletes the widget.
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QHBoxLayout* rowOf(QWidget* widget) {
    // Passing the widget installs the layout on it, so the caller only adds items and never sets
    // the layout.
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

// Pairs the address of a Ui_ member with the object name to give it, so readingGroup can create
// the label and store it in that member.
struct NamedLabel {
    QLabel** label;
    const char* name;
};

// A reading on a widget of its own: the caption above, value and unit below it (the status
// bar is too narrow for both readings with their captions on one line).
QWidget* readingGroup(QWidget* parent, const char* name, NamedLabel caption, NamedLabel value, NamedLabel unit) {
    auto* group = make<QWidget>(parent, name);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    // The callers' label members are assigned only here, each as a child of the group.
    for (const NamedLabel& l : {caption, value, unit}) *l.label = make<QLabel>(group, l.name);
    // The caption spans both columns of row 0; the value sits right-aligned in column 0 so it
    // meets its unit in column 1.
    grid->addWidget(*caption.label, 0, 0, 1, 2);
    grid->addWidget(*value.label, 1, 0, Qt::AlignRight);
    grid->addWidget(*unit.label, 1, 1);
    return group;
}

void addSpacer(QHBoxLayout* layout) {
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

}  // namespace

void Ui_WeldingProgramNodeView::setupUi(QWidget* form) {
    // An object name the caller already set is kept; only an empty name gets the default.
    if (form->objectName().isEmpty()) form->setObjectName(QStringLiteral("WeldingProgramNodeView"));
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    verticalLayout->setSpacing(0);
    // Expanding in both directions, the main frame takes all the height the fixed status bar
    // leaves.
    frame_main = make<QFrame>(form, "frame_main");
    frame_main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout->addWidget(frame_main);
    frame_status_bar = make<QFrame>(form, "frame_status_bar");
    // With the 4 px top and bottom margins below, the groups get 45 − 8 = 37 px.
    frame_status_bar->setFixedHeight(45);
    verticalLayout->addWidget(frame_status_bar);

    horizontalLayout = new QHBoxLayout(frame_status_bar);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // The node area is narrow: the stretches alone part the groups, so every group keeps its
    // full width instead of being drawn over its neighbour.
    horizontalLayout->setContentsMargins(6, 4, 6, 4);
    horizontalLayout->setSpacing(0);

    wd_run_mode = make<QWidget>(frame_status_bar, "wd_run_mode");
    wd_run_mode->setFixedWidth(160);
    auto* run_row = rowOf(wd_run_mode);
    label = make<QLabel>(wd_run_mode, "label");
    lbl_run_mode = make<QLabel>(wd_run_mode, "lbl_run_mode");
    chk_run_mode = make<QCheckBox>(wd_run_mode, "chk_run_mode");
    run_row->addWidget(label);
    run_row->addWidget(lbl_run_mode);
    run_row->addWidget(chk_run_mode);
    horizontalLayout->addWidget(wd_run_mode);
    addSpacer(horizontalLayout);

    wd_show_weld_current = readingGroup(frame_status_bar, "wd_show_weld_current", {&label_2, "label_2"},
                                        {&lbl_feedback_current, "lbl_feedback_current"},
                                        {&lbl_feedback_current_unit, "lbl_feedback_current_unit"});
    horizontalLayout->addWidget(wd_show_weld_current);
    // A fixed 12 px gap rather than a stretch keeps the two readings together while the spacers
    // push the other groups apart.
    horizontalLayout->addSpacing(12);
    wd_show_weld_vol = readingGroup(frame_status_bar, "wd_show_weld_vol", {&label_7, "label_7"},
                                    {&lbl_feedback_voltage, "lbl_feedback_voltage"},
                                    {&lbl_feedback_voltage_unit, "lbl_feedback_voltage_unit"});
    horizontalLayout->addWidget(wd_show_weld_vol);

    // Iterating over the members' addresses lets the loop assign each one. With the spacers after
    // the run-mode group and after the last button, the bar has five equal stretches.
    for (auto* button : {&pbn_wire_feed, &pbn_wire_retract, &pbn_gas_test}) {
        addSpacer(horizontalLayout);
        *button = new TouchPbn(frame_status_bar);
        (*button)->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);  // as wide as icon and text
        horizontalLayout->addWidget(*button);
    }
    // The names are set after the loop because connectSlotsByName below matches slots such as
    // on_pbn_wire_feed_… by these exact names.
    pbn_wire_feed->setObjectName(QStringLiteral("pbn_wire_feed"));
    pbn_wire_retract->setObjectName(QStringLiteral("pbn_wire_retract"));
    pbn_gas_test->setObjectName(QStringLiteral("pbn_gas_test"));
    addSpacer(horizontalLayout);

    retranslateUi(form);
    // This must come after every object name is set; a child named later is not connected.
    QMetaObject::connectSlotsByName(form);
}

// Calling this again later also resets both readings to "0" until the next timer update rewrites
// them.
void Ui_WeldingProgramNodeView::retranslateUi(QWidget* form) {
    form->setWindowTitle(viewText("PluginTestView"));
    label->setText(viewText("Welder:"));
    lbl_run_mode->setText(viewText("OFF"));
    label_2->setText(viewText("Feedback Current:"));
    lbl_feedback_current->setText(viewText("0"));
    lbl_feedback_current_unit->setText(viewText("A"));
    label_7->setText(viewText("Feedback Voltage:"));
    lbl_feedback_voltage->setText(viewText("0"));
    lbl_feedback_voltage_unit->setText(viewText("V"));
    pbn_wire_feed->setText(viewText("Wire Feed"));
    pbn_wire_retract->setText(viewText("Wire Retract"));
    pbn_gas_test->setText(viewText("Gas Test"));
}
