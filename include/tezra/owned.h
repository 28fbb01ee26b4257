// Scope guards: one for a handle that a host operation releases, two for anything else.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

template <const auto& Release>
struct ReleaseWith {
  void operator()(auto* handle) const { Release(handle); }
};

// Owns a handle, as in `Owned<QSText, HostData_DestroyText> text(HostData_NewText());`.
// The releasing operation must not raise.
template <class Handle, const auto& Release>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, ReleaseWith<Release>>;

// Does something, which must not throw, on every way out of a scope.
template <class Action>
class [[nodiscard]] OnExit {
 public:
  explicit OnExit(Action action) : action_(std::move(action)) {}
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;
  ~OnExit() { action_(); }

 private:
  Action action_;
};

// Gives a variable a value until the end of a scope.
template <class T>
class [[nodiscard]] ScopedValue {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), previous_(std::exchange(variable, std::move(value))) {}
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  ~ScopedValue() { variable_ = std::move(previous_); }

 private:
  T& variable_;
  T previous_;
};
