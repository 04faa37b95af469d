#pragma once
// The host's keyboards: registrations per widget, and a test hook that "types" into one.
#include <QObject>
#include <QPointer>
#include <map>
#include <string>

#include <pendio/input_validator.h>
#include <pendio/keyboard_manager.h>

namespace telm::pendio::host {

enum class KeyboardKind { Double, PositiveDouble, Integer, PositiveInteger, String, IpAddress };

// GUI thread only. A touch on a registered widget opens a dialog keyboard (in the program).
class HostKeyboardManager : public QObject, public KeyboardManager {
  Q_OBJECT
 public:
  struct Registration {
    KeyboardKind kind;
    Getter getter;
    InputValidatorPtr validator;
    Setter setter;
  };

  void registerDoubleKeyboard(QWidget* widget, Getter getter, InputValidatorPtr validator,
                              Setter setter) override;
  void registerPositiveDoubleKeyboard(QWidget* widget, Getter getter, InputValidatorPtr validator,
                                      Setter setter) override;
  void registerIntegerKeyboard(QWidget* widget, Getter getter, InputValidatorPtr validator,
                               Setter setter) override;
  void registerPositiveIntegerKeyboard(QWidget* widget, Getter getter, InputValidatorPtr validator,
                                       Setter setter) override;
  void registerStringKeyboard(QWidget* widget, Getter getter, InputValidatorPtr validator,
                              Setter setter) override;
  void registerIPAddressKeyboard(QWidget* widget, Getter getter, Setter setter) override;

  // The registration in force for the widget, or null.
  const Registration* registration(QWidget* widget) const;

  // Types text into the widget's keyboard and confirms it: true when the keyboard accepted it
  // (then the setter, or the widget's text, got it); false when refused or nothing is registered.
  bool enter(QWidget* widget, const std::string& text);
  // The text the keyboard would open with (the getter's).
  std::string shownText(QWidget* widget) const;
  // Why the last enter() refused its text ("" when it did not).
  const std::string& lastRefusal() const { return lastRefusal_; }

  // Whether touches open a dialog (the program); tests call enter() instead.
  void setInteractive(bool interactive) { interactive_ = interactive; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void add(QWidget* widget, Registration registration);
  bool accepts(const Registration& r, const std::string& text);

  std::map<QObject*, Registration> registrations_;
  std::string lastRefusal_;
  bool interactive_ = false;
};

}  // namespace telm::pendio::host
