#pragma once
// The engine's JSON object mapper: records to JSON text and back. Thread-compatible: the functions work
// on the values they are given; ReadFile and WriteFile touch only the file they name.
//
// A record describes its fields once, in declaration order, with a static DescribeJson:
//
//   struct Speed {
//     float value = 1;
//     std::string unit = "m/s";
//     static void DescribeJson(Platform::JsonFields<Speed>& f) {
//       f.Field("value", &Speed::value).Field("unit", &Speed::unit);
//     }
//   };
//
// ToJson writes one object whose keys are the field names in that order. FromJsonOverwrite reads an
// object into an existing record: known keys are read, unknown keys are ignored and a missing key leaves
// its field as it was; the text is read into a copy first, so a text that does not read (not JSON, not an
// object, a value of the wrong kind anywhere) leaves the record untouched. FromJson starts from a
// default-constructed record.
//
// Values: bool; integers (an integral number within the type's range); float and double (a number; one
// outside a float's range is an error for a float); std::string; enums (their integer value);
// std::vector<T> (an array); std::optional<T> and std::shared_ptr<T> (null for none); Vector2, Vector3 and
// Quaternion ({"x":..,"y":..}); records (objects). Other types provide a JsonTraits<T> specialization.
// Floats are written so that they read back to the same value ("0.1" for 0.1f), so a round trip is
// exact. JSON has no NaN or infinities: ToJson fails on them, naming the field.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

namespace Platform {

using Json = nlohmann::ordered_json;

// Success, or a failure with its message.
class JsonStatus {
 public:
  static JsonStatus Ok() { return {}; }
  static JsonStatus Error(std::string message) {
    JsonStatus s;
    s.m_failed = true;
    s.m_message = std::move(message);
    return s;
  }
  bool IsOk() const { return !m_failed; }
  explicit operator bool() const { return IsOk(); }
  // "where: what" ("curve.keys[2].time: expected a number, got a string"), or "what".
  std::string Message() const { return m_path.empty() ? m_message : m_path + ": " + m_message; }
  // The same failure, inside the field or element `where` ("name" or "[3]").
  JsonStatus At(std::string_view where) const;

 private:
  bool m_failed = false;
  std::string m_path;
  std::string m_message;
};

// How a type is written and read; specialised for every supported type.
template <class T, class Enable = void>
struct JsonTraits;

template <class T>
class JsonFields;

template <class T>
concept JsonRecord = requires(JsonFields<T>& f) { T::DescribeJson(f); };

template <class T>
class JsonFields {
 public:
  // A member of T or of a base of T.
  template <class F, class C>
  JsonFields& Field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "JsonFields::Field: a member of the record or of its base");
    m_fields.push_back({std::move(name),
                        [member](const T& record, Json& out) { return JsonTraits<F>::Write(record.*member, out); },
                        [member](const Json& in, T& record) { return JsonTraits<F>::Read(in, record.*member); }});
    return *this;
  }

  struct Entry {
    std::string name;
    std::function<JsonStatus(const T&, Json&)> write;
    std::function<JsonStatus(const Json&, T&)> read;
  };
  const std::vector<Entry>& Entries() const { return m_fields; }

  static const JsonFields& Of() {
    static const JsonFields fields = [] {
      JsonFields f;
      T::DescribeJson(f);
      return f;
    }();
    return fields;
  }

 private:
  std::vector<Entry> m_fields;
};

namespace detail {
JsonStatus WriteFloat(double value, bool single, Json& out);
JsonStatus ReadNumber(const Json& in, double& out);
std::string JsonKindName(const Json& value);
}  // namespace detail

template <>
struct JsonTraits<bool> {
  static JsonStatus Write(bool v, Json& out) {
    out = v;
    return JsonStatus::Ok();
  }
  static JsonStatus Read(const Json& in, bool& v) {
    if (!in.is_boolean()) return JsonStatus::Error("expected true or false, got " + detail::JsonKindName(in));
    v = in.get<bool>();
    return JsonStatus::Ok();
  }
};

template <class T>
struct JsonTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static JsonStatus Write(T v, Json& out) {
    out = v;
    return JsonStatus::Ok();
  }
  static JsonStatus Read(const Json& in, T& v) {
    if (in.is_number_unsigned()) {
      const uint64_t u = in.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return JsonStatus::Error("integer out of range");
      v = static_cast<T>(u);
      return JsonStatus::Ok();
    }
    if (in.is_number_integer()) {
      const int64_t i = in.get<int64_t>();
      if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        return JsonStatus::Error("integer out of range");
      v = static_cast<T>(i);
      return JsonStatus::Ok();
    }
    if (in.is_number_float()) {
      const double d = in.get<double>();
      if (d != std::floor(d)) return JsonStatus::Error("expected an integer, got a fraction");
      // Exact bounds: T holds [-2^digits, 2^digits) (from 0 when unsigned); max() itself may round up
      // to 2^digits as a double.
      const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
      const double low = std::numeric_limits<T>::is_signed ? -limit : 0.0;
      if (!(d >= low && d < limit)) return JsonStatus::Error("integer out of range");
      v = static_cast<T>(d);
      return JsonStatus::Ok();
    }
    return JsonStatus::Error("expected an integer, got " + detail::JsonKindName(in));
  }
};

template <class T>
struct JsonTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static JsonStatus Write(T v, Json& out) { return detail::WriteFloat(v, std::is_same_v<T, float>, out); }
  static JsonStatus Read(const Json& in, T& v) {
    double d = 0;
    if (JsonStatus s = detail::ReadNumber(in, d); !s) return s;
    // Past FLT_MAX + half its ulp a double no longer rounds to a finite float.
    if (std::is_same_v<T, float> && std::fabs(d) >= 0x1.ffffffp+127)
      return JsonStatus::Error("number out of a float's range");
    v = static_cast<T>(d);
    return JsonStatus::Ok();
  }
};

template <class T>
struct JsonTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static JsonStatus Write(T v, Json& out) { return JsonTraits<U>::Write(static_cast<U>(v), out); }
  static JsonStatus Read(const Json& in, T& v) {
    U u{};
    if (JsonStatus s = JsonTraits<U>::Read(in, u); !s) return s;
    v = static_cast<T>(u);
    return JsonStatus::Ok();
  }
};

template <>
struct JsonTraits<std::string> {
  static JsonStatus Write(const std::string& v, Json& out);
  static JsonStatus Read(const Json& in, std::string& v);
};

template <class T>
struct JsonTraits<std::vector<T>> {
  static JsonStatus Write(const std::vector<T>& v, Json& out) {
    out = Json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      Json item;
      if (JsonStatus s = JsonTraits<T>::Write(v[i], item); !s) return s.At("[" + std::to_string(i) + "]");
      out.push_back(std::move(item));
    }
    return JsonStatus::Ok();
  }
  static JsonStatus Read(const Json& in, std::vector<T>& v) {
    if (!in.is_array()) return JsonStatus::Error("expected an array, got " + detail::JsonKindName(in));
    std::vector<T> items(in.size());
    for (size_t i = 0; i < in.size(); ++i)
      if (JsonStatus s = JsonTraits<T>::Read(in[i], items[i]); !s) return s.At("[" + std::to_string(i) + "]");
    v = std::move(items);
    return JsonStatus::Ok();
  }
};

template <class T>
struct JsonTraits<std::optional<T>> {
  static JsonStatus Write(const std::optional<T>& v, Json& out) {
    if (!v) {
      out = nullptr;
      return JsonStatus::Ok();
    }
    return JsonTraits<T>::Write(*v, out);
  }
  static JsonStatus Read(const Json& in, std::optional<T>& v) {
    if (in.is_null()) {
      v.reset();
      return JsonStatus::Ok();
    }
    T value = v ? *v : T{};
    if (JsonStatus s = JsonTraits<T>::Read(in, value); !s) return s;
    v = std::move(value);
    return JsonStatus::Ok();
  }
};

template <class T>
struct JsonTraits<std::shared_ptr<T>> {
  static JsonStatus Write(const std::shared_ptr<T>& v, Json& out) {
    if (!v) {
      out = nullptr;
      return JsonStatus::Ok();
    }
    return JsonTraits<T>::Write(*v, out);
  }
  static JsonStatus Read(const Json& in, std::shared_ptr<T>& v) {
    if (in.is_null()) {
      v.reset();
      return JsonStatus::Ok();
    }
    auto value = std::make_shared<T>(v ? *v : T{});
    if (JsonStatus s = JsonTraits<T>::Read(in, *value); !s) return s;
    v = std::move(value);
    return JsonStatus::Ok();
  }
};

template <JsonRecord T>
struct JsonTraits<T> {
  static JsonStatus Write(const T& record, Json& out) {
    out = Json::object();
    for (const auto& f : JsonFields<T>::Of().Entries()) {
      Json value;
      if (JsonStatus s = f.write(record, value); !s) return s.At(f.name);
      out[f.name] = std::move(value);
    }
    return JsonStatus::Ok();
  }
  static JsonStatus Read(const Json& in, T& record) {
    if (!in.is_object()) return JsonStatus::Error("expected an object, got " + detail::JsonKindName(in));
    for (const auto& f : JsonFields<T>::Of().Entries()) {
      auto it = in.find(f.name);
      if (it == in.end()) continue;
      if (JsonStatus s = f.read(*it, record); !s) return s.At(f.name);
    }
    return JsonStatus::Ok();
  }
};

// The engine's own value types, as records of their components.
template <>
struct JsonTraits<Vector2> {
  static JsonStatus Write(const Vector2& v, Json& out);
  static JsonStatus Read(const Json& in, Vector2& v);
};
template <>
struct JsonTraits<Vector3> {
  static JsonStatus Write(const Vector3& v, Json& out);
  static JsonStatus Read(const Json& in, Vector3& v);
};
template <>
struct JsonTraits<Quaternion> {
  static JsonStatus Write(const Quaternion& v, Json& out);
  static JsonStatus Read(const Json& in, Quaternion& v);
};

class JsonMapper {
 public:
  // The record as JSON text (compact, or indented by four spaces), or the failure.
  template <class T>
  static JsonStatus ToJson(const T& record, std::string& outText, bool prettyPrint = false) {
    Json json;
    if (JsonStatus s = JsonTraits<T>::Write(record, json); !s) return s;
    outText = json.dump(prettyPrint ? 4 : -1);
    return JsonStatus::Ok();
  }

  // Reads `text` into `record` (see the header comment); on failure the record is left as it was.
  template <class T>
  static JsonStatus FromJsonOverwrite(std::string_view text, T& record) {
    Json json;
    if (JsonStatus s = Parse(text, json); !s) return s;
    T copy = record;
    if (JsonStatus s = JsonTraits<T>::Read(json, copy); !s) return s;
    record = std::move(copy);
    return JsonStatus::Ok();
  }

  template <class T>
  static JsonStatus FromJson(std::string_view text, T& outRecord) {
    T fresh{};
    if (JsonStatus s = FromJsonOverwrite(text, fresh); !s) return s;
    outRecord = std::move(fresh);
    return JsonStatus::Ok();
  }

  // Parses JSON text (a leading UTF-8 byte-order mark is skipped).
  static JsonStatus Parse(std::string_view text, Json& out);

  // The whole text of a file, without a leading UTF-8 byte-order mark.
  static JsonStatus ReadFile(const std::filesystem::path& path, std::string& outText);
  // Writes `text` (after a UTF-8 byte-order mark when asked) to a temporary file beside `path`, flushes it
  // to disk and renames it over `path`, so the file is either the old one or the new one whole. The
  // folder must exist (it is not created).
  static JsonStatus WriteFile(const std::filesystem::path& path, std::string_view text, bool byteOrderMark);

  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
};

}  // namespace Platform
