#pragma once
// Script values as plain C++ data, independent of the JavaScript engine, so code on any thread (the
// network thread's parser builds argument arrays) can make them; the script layer converts them to and
// from engine values on the main thread. Thread-compatible: a value is owned by one thread at a time.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Platform {

class ScriptValue;
using ScriptArray = std::vector<ScriptValue>;

// The script byte buffer: a byte array and the count of its bytes in use (a Uint8Array of `count`
// bytes in scripts). Copies share the array.
struct ScriptBytes {
  std::shared_ptr<std::vector<uint8_t>> data = std::make_shared<std::vector<uint8_t>>();
  int32_t count = 0;

  ScriptBytes() = default;
  explicit ScriptBytes(std::vector<uint8_t> bytes)
      : data(std::make_shared<std::vector<uint8_t>>(std::move(bytes))), count(static_cast<int32_t>(data->size())) {}
  ScriptBytes(const uint8_t* bytes, size_t n)
      : data(std::make_shared<std::vector<uint8_t>>(bytes, bytes + n)), count(static_cast<int32_t>(n)) {}
  const uint8_t* Bytes() const { return data->data(); }
  // Bytes in use, never more than the array holds.
  size_t Size() const {
    return count <= 0 ? 0 : std::min(static_cast<size_t>(count), data->size());
  }
};

// An opaque reference to a host object that the script layer knows how to wrap; the payload is the
// object's shared owner and a type tag registered by the binding layer.
struct ScriptHostObject {
  std::shared_ptr<void> object;
  const void* type = nullptr;
};

// The type tag of host objects of class T (the binding layer registers each bound class under it).
template <class T>
const void* ScriptTypeTag() {
  static const char tag = 0;
  return &tag;
}

template <class T>
ScriptHostObject MakeScriptHostObject(std::shared_ptr<T> object) {
  return ScriptHostObject{std::const_pointer_cast<void>(std::static_pointer_cast<const void>(std::move(object))),
                          ScriptTypeTag<std::remove_const_t<T>>()};
}

// The object when it was made as a T (exact class), else null.
template <class T>
std::shared_ptr<T> ScriptHostObjectAs(const ScriptHostObject& host) {
  if (host.type != ScriptTypeTag<std::remove_const_t<T>>()) return nullptr;
  return std::static_pointer_cast<T>(host.object);
}

class ScriptValue {
 public:
  // Empty is `undefined` (an unset slot of an argument array); Null is `null`.
  enum class Kind { Empty, Null, Bool, Int32, UInt32, Int64, UInt64, Float, Double, String, Bytes, Array, HostObject };
  using Storage = std::variant<std::monostate, std::nullptr_t, bool, int32_t, uint32_t, int64_t, uint64_t, float,
                               double, std::string, ScriptBytes, std::shared_ptr<ScriptArray>, ScriptHostObject>;

  ScriptValue() = default;
  ScriptValue(std::nullptr_t) : m_v(nullptr) {}
  ScriptValue(bool v) : m_v(v) {}
  ScriptValue(int32_t v) : m_v(v) {}
  ScriptValue(uint32_t v) : m_v(v) {}
  ScriptValue(int64_t v) : m_v(v) {}
  ScriptValue(uint64_t v) : m_v(v) {}
  ScriptValue(float v) : m_v(v) {}
  ScriptValue(double v) : m_v(v) {}
  ScriptValue(std::string v) : m_v(std::move(v)) {}
  ScriptValue(const char* v) : m_v(std::string(v)) {}
  ScriptValue(ScriptBytes v) : m_v(std::move(v)) {}
  ScriptValue(ScriptArray v) : m_v(std::make_shared<ScriptArray>(std::move(v))) {}
  ScriptValue(std::shared_ptr<ScriptArray> v) : m_v(std::move(v)) {}
  ScriptValue(ScriptHostObject v) : m_v(std::move(v)) {}

  Kind GetKind() const { return static_cast<Kind>(m_v.index()); }
  bool IsEmpty() const { return GetKind() == Kind::Empty; }
  bool IsNullOrEmpty() const { return GetKind() == Kind::Empty || GetKind() == Kind::Null; }
  bool IsNumber() const {
    Kind k = GetKind();
    return k >= Kind::Int32 && k <= Kind::Double;
  }

  template <class T>
  bool Is() const { return std::holds_alternative<T>(m_v); }
  template <class T>
  const T& Get() const { return std::get<T>(m_v); }
  template <class T>
  const T* TryGet() const { return std::get_if<T>(&m_v); }

  // Numeric value of any number kind (and of a boolean as 0/1); 0 for anything else.
  double AsDouble() const {
    return std::visit(
        [](const auto& x) -> double {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_arithmetic_v<T>) return static_cast<double>(x);
          else return 0.0;
        },
        m_v);
  }

  const Storage& Raw() const { return m_v; }
  Storage& Raw() { return m_v; }

  bool operator==(const ScriptValue& other) const;

 private:
  Storage m_v;
};

inline bool operator==(const ScriptBytes& a, const ScriptBytes& b) {
  return a.Size() == b.Size() && std::equal(a.Bytes(), a.Bytes() + a.Size(), b.Bytes());
}
inline bool operator==(const ScriptHostObject& a, const ScriptHostObject& b) { return a.object == b.object; }

inline bool ScriptValue::operator==(const ScriptValue& other) const {
  if (m_v.index() != other.m_v.index()) return false;
  if (auto a = TryGet<std::shared_ptr<ScriptArray>>()) {
    const auto& b = other.Get<std::shared_ptr<ScriptArray>>();
    if (!*a || !b) return *a == b;
    return **a == *b;
  }
  return m_v == other.m_v;
}

}  // namespace Platform
