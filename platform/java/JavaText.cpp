#include "platform/java/JavaText.h"

#include "platform/engine/TextCodec.h"
#include "platform/java/JavaError.h"

namespace Platform::Java {

LocalRef<jstring> NewJavaString(JNIEnv* env, std::u16string_view units) {
  static_assert(sizeof(char16_t) == sizeof(jchar));
  jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  if (!s) ThrowPendingJavaException(env);
  return LocalRef<jstring>(env, s);
}

LocalRef<jstring> NewJavaString(JNIEnv* env, std::string_view utf8) { return NewJavaString(env, Utf8ToUtf16(utf8)); }

LocalRef<jstring> NewJavaStringOf(JNIEnv* env, const JavaValue& text) {
  if (const std::u16string* units = text.Utf16()) return NewJavaString(env, std::u16string_view(*units));
  return NewJavaString(env, std::string_view(text.Get<std::string>()));
}

std::string JavaStringToUtf8(JNIEnv* env, jstring text) {
  const jsize n = env->GetStringLength(text);
  std::u16string units(static_cast<size_t>(n), u'\0');
  env->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(units.data()));
  return Utf16ToUtf8(units);
}

JavaText JavaStringOrNull(JNIEnv* env, jstring text) {
  if (!text) return std::nullopt;
  return JavaStringToUtf8(env, text);
}

}  // namespace Platform::Java
