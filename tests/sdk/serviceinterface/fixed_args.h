#pragma once
// Calls a function with a default value for every argument (zero numbers,
// null pointers, a zeroed object for each reference), for sweeps over tables
// of functions whose arguments do not matter.

#include <type_traits>

namespace legacy_test {

template <typename T>
struct DefaultArg {
  static T get() { return T{}; }
};
template <typename T>
struct DefaultArg<T&> {
  static T& get() {
    static std::remove_const_t<T> value{};
    return value;
  }
};

template <typename Object, typename R, typename... A>
R callWithDefaults(Object& object, R (Object::*method)(A...)) {
  return (object.*method)(DefaultArg<A>::get()...);
}

template <typename Handle, typename R, typename... A>
R callWithDefaults(R (*function)(Handle, A...), Handle handle) {
  return function(handle, DefaultArg<A>::get()...);
}

}  // namespace legacy_test
