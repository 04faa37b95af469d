#pragma once
// What every public interface class header needs: the API's types, the
// export macro and the method-table helpers.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orvo/api_types.h"
#include "orvo/detail/method_macros.h"
#include "orvo/orvo_export.h"

// The frame of a public interface class: its methods come from its method
// table between the two macros. The one data member d_ points to the stub
// object that a subclass creates and destroys; the class itself is never
// copied and is held by shared pointer (<Class>Ptr).
#define ORVO_INTERFACE_CLASS_BEGIN(C) \
  namespace telm {                    \
  namespace common_interface {        \
  class ORVO_API C {                  \
   public:                            \
    virtual ~C();

#define ORVO_INTERFACE_CLASS_END(C)     \
   protected:                           \
    C() = default;                      \
    C(const C&) = delete;               \
    C& operator=(const C&) = delete;    \
    void* d_ = nullptr;                 \
  };                                    \
  using C##Ptr = std::shared_ptr<C>;    \
  }                                     \
  }
