#pragma once
// A move-only callable that runs at most once: running it consumes it (`std::move(cb).Run(args...)`).
// Thread-compatible: owned by one thread at a time; may be handed to another thread by moving it.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Platform {

template <class Signature>
class OnceCallback;

template <class R, class... Args>
class OnceCallback<R(Args...)> {
 public:
  OnceCallback() = default;
  OnceCallback(std::nullptr_t) {}
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, OnceCallback> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      OnceCallback(F&& f)
      : m_impl(std::make_unique<Impl<std::decay_t<F>>>(std::forward<F>(f))) {}

  OnceCallback(OnceCallback&&) noexcept = default;
  OnceCallback& operator=(OnceCallback&&) noexcept = default;
  OnceCallback(const OnceCallback&) = delete;
  OnceCallback& operator=(const OnceCallback&) = delete;

  explicit operator bool() const { return m_impl != nullptr; }

  // REQUIRES: the callback is set. Leaves it empty, even when the call throws.
  R Run(Args... args) && {
    std::unique_ptr<Base> impl = std::move(m_impl);
    return impl->Call(std::forward<Args>(args)...);
  }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual R Call(Args&&... args) = 0;
  };
  template <class F>
  struct Impl final : Base {
    explicit Impl(F&& f) : fn(std::move(f)) {}
    explicit Impl(const F& f) : fn(f) {}
    R Call(Args&&... args) override { return std::invoke(fn, std::forward<Args>(args)...); }
    F fn;
  };
  std::unique_ptr<Base> m_impl;
};

}  // namespace Platform
