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
