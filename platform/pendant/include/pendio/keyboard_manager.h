#pragma once
// On-screen keyboards bound to widgets.
#include <functional>
#include <string>

#include <pendio/fwd.h>

namespace telm::pendio {

// A touch on the widget opens the keyboard with the getter's text. Typed text the validator
// accepts (every number when there is none) goes to the setter, or, without a setter, into the
// widget's text so that its change signal fires. The newest registration of a widget is in force.
// The positive keyboards refuse negative numbers whatever the validator says. Texts are UTF-8.
// GUI thread only.
class KeyboardManager {
 public:
  using Getter = std::function<std::string()>;
  using Setter = std::function<void(const std::string&)>;

  virtual ~KeyboardManager() = default;
  virtual void registerDoubleKeyboard(QWidget* widget, Getter getter, InputValidatorPtr validator,
                                      Setter setter = {}) = 0;
  virtual void registerPositiveDoubleKeyboard(QWidget* widget, Getter getter,
                                              InputValidatorPtr validator, Setter setter = {}) = 0;
  virtual void registerIntegerKeyboard(QWidget* widget, Getter getter, InputValidatorPtr validator,
                                       Setter setter = {}) = 0;
  virtual void registerPositiveIntegerKeyboard(QWidget* widget, Getter getter,
                                               InputValidatorPtr validator, Setter setter = {}) = 0;
  virtual void registerStringKeyboard(QWidget* widget, Getter getter, InputValidatorPtr validator,
                                      Setter setter = {}) = 0;
  // Takes dotted quads (four numbers 0-255).
  virtual void registerIPAddressKeyboard(QWidget* widget, Getter getter, Setter setter = {}) = 0;
};

}  // namespace telm::pendio
