/*
 * Attaches a text-entry keyboard to widgets. Each registration names a kind (double, integer,
 * their forms that refuse negatives, string or IP address), an optional getter for the shown text,
 * an optional validator and an optional setter. The manager filters the events of each registered
 * widget. A mouse release on an enabled one opens an input dialog prefilled from the getter. The
 * typed text then goes through enter, which checks it by kind and then by validator before passing
 * it to the setter or writing it into the widget, and lastRefusal_ keeps the reason for any
 * refusal.
 */
#include "pendio/host/host_keyboard_manager.h"

#include <QAbstractButton>
#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

#include <pendio/validators.h>

#include "pendio/host/gui_thread.h"

namespace telm::pendio::host {

namespace {

bool isDottedQuad(const std::string& text) {
  // Static, so the pattern is built once and shared by every call.
  static const QRegularExpression quad(
      "^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}"
      "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$");
  return quad.match(QString::fromStdString(text)).hasMatch();
}

// Used when a registration has no setter; a widget that is not a line edit, label or button is
// left unchanged.
void writeText(QWidget* widget, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget))
    edit->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(widget))
    label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    button->setText(text);
}

}  // namespace

// A null widget is ignored. A widget registered again keeps only its newest registration. The
// filter and the destroyed hook are attached only on the first registration, so events are never
// filtered twice and the map never keeps an entry for a destroyed widget.
void HostKeyboardManager::add(QWidget* widget, Registration registration) {
  checkGuiThread("KeyboardManager::register");
  if (widget == nullptr) return;
  const bool known = registrations_.count(widget) > 0;
  registrations_[widget] = std::move(registration);  // the newest registration is in force
  if (!known) {
    widget->installEventFilter(this);
    // The lambda uses the captured pointer only as a map key and never dereferences it, which is
    // why it can run while the widget is being destroyed.
    connect(widget, &QObject::destroyed, this, [this, widget] { registrations_.erase(widget); });
  }
}

void HostKeyboardManager::registerDoubleKeyboard(QWidget* w, Getter g, InputValidatorPtr v, Setter s) {
  add(w, {KeyboardKind::Double, std::move(g), std::move(v), std::move(s)});
}
void HostKeyboardManager::registerPositiveDoubleKeyboard(QWidget* w, Getter g, InputValidatorPtr v,
                                                         Setter s) {
  add(w, {KeyboardKind::PositiveDouble, std::move(g), std::move(v), std::move(s)});
}
void HostKeyboardManager::registerIntegerKeyboard(QWidget* w, Getter g, InputValidatorPtr v, Setter s) {
  add(w, {KeyboardKind::Integer, std::move(g), std::move(v), std::move(s)});
}
void HostKeyboardManager::registerPositiveIntegerKeyboard(QWidget* w, Getter g, InputValidatorPtr v,
                                                          Setter s) {
  add(w, {KeyboardKind::PositiveInteger, std::move(g), std::move(v), std::move(s)});
}
void HostKeyboardManager::registerStringKeyboard(QWidget* w, Getter g, InputValidatorPtr v, Setter s) {
  add(w, {KeyboardKind::String, std::move(g), std::move(v), std::move(s)});
}
// IP registrations carry no validator, so the dotted-quad check in accepts is their only check.
void HostKeyboardManager::registerIPAddressKeyboard(QWidget* w, Getter g, Setter s) {
  add(w, {KeyboardKind::IpAddress, std::move(g), nullptr, std::move(s)});
}

// Points into the map entry, so it is valid only until that entry is replaced or erased.
const HostKeyboardManager::Registration* HostKeyboardManager::registration(QWidget* widget) const {
  const auto it = registrations_.find(widget);
  return it == registrations_.end() ? nullptr : &it->second;
}

// The kind check runs first, so a validator only ever sees text that has already passed it. For
// example, text that parses to a value below zero under PositiveInteger is refused as negative
// without reaching the validator. Every false return sets lastRefusal_.
bool HostKeyboardManager::accepts(const Registration& r, const std::string& text) {
  double d = 0;
  long long i = 0;
  switch (r.kind) {
    case KeyboardKind::Double:
    case KeyboardKind::PositiveDouble:
      if (!detail::parseDouble(text, d)) {
        lastRefusal_ = "not a number";
        return false;
      }
      if (r.kind == KeyboardKind::PositiveDouble && d < 0) {
        lastRefusal_ = "negative numbers are not allowed";
        return false;
      }
      break;
    case KeyboardKind::Integer:
    case KeyboardKind::PositiveInteger:
      if (!detail::parseLong(text, i)) {
        lastRefusal_ = "not a whole number";
        return false;
      }
      if (r.kind == KeyboardKind::PositiveInteger && i < 0) {
        lastRefusal_ = "negative numbers are not allowed";
        return false;
      }
      break;
    case KeyboardKind::IpAddress:
      if (!isDottedQuad(text)) {
        lastRefusal_ = "not an IP address";
        return false;
      }
      break;
    case KeyboardKind::String:
      break;
  }
  // An empty validator message is replaced with a generic one, so a refusal always has a reason.
  if (r.validator && !r.validator->isValid(text)) {
    lastRefusal_ = r.validator->getMessage(text);
    if (lastRefusal_.empty()) lastRefusal_ = "refused by the validator";
    return false;
  }
  return true;
}

// Clearing lastRefusal_ first leaves it empty after success and holds only this call's reason
// after a refusal.
bool HostKeyboardManager::enter(QWidget* widget, const std::string& text) {
  checkGuiThread("KeyboardManager::enter");
  lastRefusal_.clear();
  const Registration* r = registration(widget);
  if (r == nullptr) {
    lastRefusal_ = "no keyboard registered for the widget";
    return false;
  }
  const Registration reg = *r;  // the setter may re-register the widget
  if (!accepts(reg, text)) return false;
  if (reg.setter)
    reg.setter(text);
  else
    writeText(widget, QString::fromStdString(text));
  return true;
}

// Returns an empty string when the widget is unregistered or its registration has no getter.
std::string HostKeyboardManager::shownText(QWidget* widget) const {
  const Registration* r = registration(widget);
  return r && r->getter ? r->getter() : std::string();
}

// Acts only while interactive_ is set. A release on a registered, enabled widget is always
// consumed, even when the dialog is cancelled or the input is refused, so the widget never
// receives it; refusals are only logged. Every other event goes to the base filter.
bool HostKeyboardManager::eventFilter(QObject* watched, QEvent* event) {
  if (interactive_ && event->type() == QEvent::MouseButtonRelease) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->isEnabled() && registration(widget) != nullptr) {
      bool ok = false;
      const QString text = QInputDialog::getText(widget->window(), tr("Keyboard"), QString(),
                                                 QLineEdit::Normal,
                                                 QString::fromStdString(shownText(widget)), &ok);
      if (ok && !enter(widget, text.toStdString()))
        qWarning("keyboard refused the input: %s", lastRefusal_.c_str());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace telm::pendio::host
