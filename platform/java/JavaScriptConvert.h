#pragma once
// Java argument values for scripts: a script value converts to the JavaValue it stands for, so bound
// methods take argument arrays as JavaArgs. Main thread only (script conversions).
//   undefined, null      Null
//   boolean              Bool
//   an int32 number      Int; any other number is Double (JavaClass.h: it also fits a float last)
//   BigInt               Long (a RangeError beyond 64 bits)
//   string               String
//   Platform.JavaObject  Object; Platform.JavaProxy and the classes deriving from it: Proxy
// Anything else is a TypeError. Include this header before any binding that uses JavaValue.
#include "platform/java/JavaObject.h"
#include "platform/java/JavaProxy.h"
#include "platform/java/JavaValue.h"
#include "platform/script/ScriptConvert.h"

namespace Platform::detail {

template <>
struct IsValueType<Java::JavaValue> : std::true_type {};

template <>
struct Convert<Java::JavaValue> {
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) {
    if (v->IsNullOrUndefined() || v->IsBoolean() || v->IsNumber() || v->IsBigInt() || v->IsString()) return kLoose;
    WrapperRecord* r = RecordOf(v);
    return r && (CastRecord<Java::JavaObject>(r) || CastRecord<Java::JavaProxy>(r)) ? kLoose : kNoMatch;
  }
  static Java::JavaValue From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    // The common kinds first, by the checks that need no call into V8.
    int32_t smi;
    if (SmiOf(v, smi)) return smi;
    if (v->IsString()) {  // as UTF-16, the form Java takes
      v8::Local<v8::String> s = v.As<v8::String>();
      const int length = s->Length();
      std::u16string units(static_cast<size_t>(length), u'\0');
      s->Write(isolate, reinterpret_cast<uint16_t*>(units.data()), 0, length, v8::String::NO_NULL_TERMINATION);
      return units;
    }
    if (v->IsNullOrUndefined()) return {};
    if (v->IsBoolean()) return v->IsTrue();
    if (v->IsInt32()) return static_cast<int32_t>(v.As<v8::Int32>()->Value());
    if (v->IsNumber()) return v.As<v8::Number>()->Value();
    if (v->IsBigInt()) return Convert<int64_t>::From(isolate, v);
    if (WrapperRecord* r = RecordOf(v)) {
      if (r->cls->anyAliveCheck && !RecordAlive(r)) ThrowDestroyed(r);
      if (r->owner) {
        if (auto* o = CastRecord<Java::JavaObject>(r)) return std::shared_ptr<Java::JavaObject>(r->owner, o);
        if (auto* p = CastRecord<Java::JavaProxy>(r)) return std::shared_ptr<Java::JavaProxy>(r->owner, p);
      }
    }
    ThrowExpected(isolate, "a Java argument (boolean, number, BigInt, string, null, JavaObject or JavaProxy)", v);
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const Java::JavaValue& v) {
    using K = Java::JavaValue::Kind;
    switch (v.GetKind()) {
      case K::Null: return v8::Null(isolate);
      case K::Bool: return Convert<bool>::To(isolate, v.Get<bool>());
      case K::Int: return Convert<int32_t>::To(isolate, v.Get<int32_t>());
      case K::Long: return Convert<int64_t>::To(isolate, v.Get<int64_t>());
      case K::Float: return Convert<float>::To(isolate, v.Get<float>());
      case K::Double: return Convert<double>::To(isolate, v.Get<double>());
      case K::String: return Convert<std::string>::To(isolate, v.Text());
      case K::Object: return Convert<std::shared_ptr<Java::JavaObject>>::To(isolate, v.Get<std::shared_ptr<Java::JavaObject>>());
      case K::Proxy: return Convert<std::shared_ptr<Java::JavaProxy>>::To(isolate, v.Get<std::shared_ptr<Java::JavaProxy>>());
    }
    return v8::Null(isolate);
  }
  static std::string Name(const Binder*) { return "JavaArg"; }
};

}  // namespace Platform::detail
