#pragma once
// Per-state looks shared by the kit's buttons: the five interaction states, the orders in which
// they are consulted, and the picture icon that follows the state.
#include <QIcon>
#include <array>
#include <initializer_list>

class QAbstractButton;

namespace button_look {

enum State { Normal, Hover, Press, Check, Disable, StateCount };

template <typename T>
using PerState = std::array<T, StateCount>;

// What holds for a button right now; Normal always holds.
struct Held {
    bool disabled = false;
    bool checked = false;
    bool pressed = false;
    bool hovered = false;

    bool holds(State s) const;
};

// The order in which picture icons and border images are tried.
constexpr std::initializer_list<State> kPictureOrder = {Disable, Check, Press, Hover, Normal};

// The first state of `order` that holds and passes `usable`; -1 when none does.
template <typename Usable>
int firstState(std::initializer_list<State> order, const Held& held, Usable usable) {
    for (State s : order)
        if (held.holds(s) && usable(s)) return s;
    return -1;
}

// Sets the first non-null picture of `icons` (picture order) on the button, unless it renders the
// same as the current icon. With icon_mode_disabled the disabled picture is registered for the
// disabled mode so the style draws it unaltered instead of greying it.
void applyPictureIcon(QAbstractButton* button, const Held& held, const PerState<QIcon>& icons,
                      bool icon_mode_disabled);

}  // namespace button_look

// Per-state property plumbing of the kit's buttons. The accessors go into a template base that
// has a changed(signal) member; the property and signal declarations into the Qt class (moc
// expands macros). A setter stores the value, schedules a repaint and emits the change signal.
#define TELM_STATE_ACCESSORS(Type, member, name, state)            \
    Type get_##name() const { return member[button_look::state]; } \
    void set_##name(const Type& v) {                               \
        member[button_look::state] = v;                            \
        changed("sig_" #name "_changed");                          \
    }
#define TELM_STATE_ACCESSOR_SET(Type, member, prefix)          \
    TELM_STATE_ACCESSORS(Type, member, prefix##normal, Normal) \
    TELM_STATE_ACCESSORS(Type, member, prefix##hover, Hover)   \
    TELM_STATE_ACCESSORS(Type, member, prefix##press, Press)   \
    TELM_STATE_ACCESSORS(Type, member, prefix##check, Check)   \
    TELM_STATE_ACCESSORS(Type, member, prefix##disable, Disable)
#define TELM_PROP(Type, name) \
    Q_PROPERTY(Type name READ get_##name WRITE set_##name NOTIFY sig_##name##_changed)
#define TELM_PROP_SET(Type, prefix)                                                              \
    TELM_PROP(Type, prefix##normal)                                                              \
    TELM_PROP(Type, prefix##hover) TELM_PROP(Type, prefix##press) TELM_PROP(Type, prefix##check) \
        TELM_PROP(Type, prefix##disable)
#define TELM_SIGNAL_SET(prefix)          \
    void sig_##prefix##normal_changed(); \
    void sig_##prefix##hover_changed();  \
    void sig_##prefix##press_changed();  \
    void sig_##prefix##check_changed();  \
    void sig_##prefix##disable_changed();
