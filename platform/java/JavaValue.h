#pragma once
// Values passed to Java calls and received by host proxies. Thread-compatible plain data: a value is
// owned by one thread at a time (the handles it holds are themselves thread-safe).
//
// Each kind passes as its Java counterpart: Bool boolean, Int int, Long long, Float float, Double
// double, String java.lang.String, Object the referenced object, Proxy the Java object implementing
// the proxy's interface, Null null. Method look-up matches them the way Java converts arguments
// (JavaClass.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Platform::Java {

class JavaObject;
class JavaProxy;

using JavaText = std::optional<std::string>;  // a Java string or null

class JavaValue {
 public:
  enum class Kind { Null, Bool, Int, Long, Float, Double, String, Object, Proxy };

  JavaValue() = default;  // null
  JavaValue(std::nullptr_t) {}
  JavaValue(bool v) : m_v(v) {}
  JavaValue(int32_t v) : m_v(v) {}
  JavaValue(int64_t v) : m_v(v) {}
  JavaValue(float v) : m_v(v) {}
  JavaValue(double v) : m_v(v) {}
  JavaValue(std::string v) : m_v(std::move(v)) {}
  // A text as UTF-16 code units (how script strings arrive, saving a conversion).
  JavaValue(std::u16string v) : m_v(std::move(v)) {}
  JavaValue(const char* v) : m_v(std::string(v)) {}
  JavaValue(const JavaText& v) {
    if (v) m_v = *v;
  }
  // A null handle is a Java null.
  JavaValue(std::shared_ptr<JavaObject> v) {
    if (v) m_v = std::move(v);
  }
  JavaValue(std::shared_ptr<JavaProxy> v) {
    if (v) m_v = std::move(v);
  }
  template <class P, class = std::enable_if_t<std::is_base_of_v<JavaProxy, P> && !std::is_same_v<P, JavaProxy>>>
  JavaValue(std::shared_ptr<P> v) : JavaValue(std::shared_ptr<JavaProxy>(std::move(v))) {}

  Kind GetKind() const { return m_v.index() == kUtf16 ? Kind::String : static_cast<Kind>(m_v.index()); }
  bool IsNull() const { return GetKind() == Kind::Null; }
  // A String's text as UTF-8 (either form); "" for other kinds.
  std::string Text() const;
  // A String held as UTF-16 (else null).
  const std::u16string* Utf16() const { return std::get_if<std::u16string>(&m_v); }

  // REQUIRES for std::string: a String held as UTF-8 (use Text() for any String).
  template <class T>
  const T* TryGet() const {
    return std::get_if<T>(&m_v);
  }
  template <class T>
  const T& Get() const {
    return std::get<T>(m_v);
  }

 private:
  static constexpr size_t kUtf16 = 9;
  std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, std::shared_ptr<JavaObject>,
               std::shared_ptr<JavaProxy>, std::u16string>
      m_v;
};

using JavaArgs = std::vector<JavaValue>;

// The Java name of the value's kind as a look-up error shows it ("int", "String", "null", or the
// class of an object).
std::string DescribeJavaValue(const JavaValue& value);

}  // namespace Platform::Java
