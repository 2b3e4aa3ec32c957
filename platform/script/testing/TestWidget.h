/*
 * Declares a polymorphic base and a derived type whose members cover overloads, out parameters,
 * 64-bit integers, containers, callbacks and shared ownership. Callers store a child, an event and
 * two callbacks in public fields, and the methods read or invoke them later. Static members are
 * shared by all instances and hold the counters and the list of kept objects. Destroy merely sets
 * a flag, while shared pointers decide when the memory goes.
 */
#pragma once
// A small class family bound to scripts to exercise every feature of the binding layer.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/ScriptValue.h"

namespace Platform {
class Binder;
}

namespace Sample {

// Distinct bits, so Mix can combine values with a bitwise or.
enum class Color { Red = 1, Green = 2, Blue = 4 };

// The shared_from_this support sits in the base, which is why Self has to cast the pointer it gets
// down to Widget.
class Base : public std::enable_shared_from_this<Base> {
 public:
  virtual ~Base() = default;
  virtual std::string Kind() const { return "base"; }
  // Kind is virtual, so a Widget answers "base of widget" here.
  std::string BaseName() const { return "base of " + Kind(); }
  int32_t baseValue = 7;
};

class Widget : public Base {
 public:
  static int liveCount;
  // Number of constructions so far and the source of each serial; it is not lowered on
  // destruction.
  static std::atomic<int64_t> total;
  static std::string label;
  static constexpr int32_t kLimit = 100;

  Widget() : Widget("", 0) {}
  explicit Widget(int32_t id) : Widget("", id) {}
  Widget(std::string name, int32_t id);
  ~Widget() override;

  std::string Kind() const override { return "widget"; }

  int32_t Add(int32_t x) const { return id + x; }
  // Counts its calls and throws for 777 (plain numbers: reached through V8's fast calls).
  static inline int32_t countedCalls = 0;
  int32_t Counted(int32_t x) const;
  std::string Describe(int32_t v) const { return "int " + std::to_string(v); }
  std::string Describe(const std::string& v) const { return "string " + v; }
  std::string Describe(const Widget& w) const { return "widget " + std::to_string(w.id); }
  std::string Put(int32_t) { return "int32"; }
  std::string Put(int64_t) { return "int64"; }
  std::string Put(float) { return "float"; }
  std::string Put(double) { return "double"; }
  bool TryParse(const std::string& text, int32_t& outValue) const;
  void Swap(std::string& a, std::string& b) const { std::swap(a, b); }
  // Three out parameters of different kinds.
  void Fill(std::string& text, std::optional<Platform::ScriptBytes>& bytes, int64_t& big) const;
  int64_t Twice64(int64_t v) const { return v * 2; }
  // 18446744073709551615, far beyond 2^53, up to which a JavaScript Number holds every integer
  // exactly.
  uint64_t Max64() const { return UINT64_MAX; }
  Platform::ScriptBytes Reverse(const Platform::ScriptBytes& bytes) const;
  std::vector<int32_t> Range(int32_t n) const;
  int32_t Sum(const std::vector<int32_t>& values) const;
  Platform::ScriptArray Echo(const Platform::ScriptArray& values) const { return values; }
  // Red and Blue give 1 | 4 = 5, which has no enumerator but is a valid value of the enum, whose
  // underlying type is int.
  Color Mix(Color a, Color b) const { return static_cast<Color>(static_cast<int>(a) | static_cast<int>(b)); }
  // Needs an object already owned by a shared_ptr, as from Make; otherwise shared_from_this throws
  // std::bad_weak_ptr.
  std::shared_ptr<Widget> Self() { return std::static_pointer_cast<Widget>(shared_from_this()); }
  Base* AsBase() { return this; }
  // Null without a child. The raw pointer does not keep the child alive.
  Widget* GetChild() const { return child.get(); }
  void Throw(const std::string& message) const;
  // An empty function makes the call throw std::bad_function_call; Done and ApplyTransform test
  // theirs first.
  int32_t CallBack(const std::function<int32_t(int32_t)>& fn, int32_t v) const { return fn(v); }
  void Fire(int32_t v) const { Changed.Raise(v); }
  void Done() const {
    if (OnDone) OnDone();
  }
  // Without a Transform the value passes through unchanged.
  int32_t ApplyTransform(int32_t v) const { return Transform ? Transform(v) : v; }
  // The object stays allocated and usable from C++; the binding's liveness check reads this flag.
  void Destroy() { destroyed = true; }

  int32_t GetSize() const { return m_size; }
  void SetSize(int32_t size);

  static std::shared_ptr<Widget> Make(const std::string& name) { return std::make_shared<Widget>(name, 0); }
  // Objects the host keeps (tests of callbacks outliving their environment).
  static std::vector<std::shared_ptr<Widget>>& Kept();
  // Takes its own reference and moves it into the list, so the widget outlives the caller's
  // pointer.
  static void Keep(std::shared_ptr<Widget> w) { Kept().push_back(std::move(w)); }

  int32_t id = 0;
  std::string name;
  // Set once in the constructor. Being const, it also rules out assigning one Widget to another.
  const int64_t serial;
  std::shared_ptr<Widget> child;
  bool destroyed = false;
  Platform::Event<int32_t> Changed;
  std::function<void()> OnDone;
  std::function<int32_t(int32_t)> Transform;

 private:
  int32_t m_size = 0;
};

void BindTestWidget(Platform::Binder& binder);
void RegisterTestBindings(Platform::Binder& binder);

}  // namespace Sample
