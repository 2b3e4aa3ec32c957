#pragma once
// Texts between the host (UTF-8) and Java (UTF-16 strings). Every code point survives both ways,
// emoji and embedded NUL characters included (JNI's "modified UTF-8" functions are not used);
// malformed UTF-8 becomes U+FFFD, as everywhere in the host. Act on the calling thread's env.
#include <jni.h>

#include <string>
#include <string_view>

#include "platform/java/JavaValue.h"
#include "platform/java/JniRefs.h"

namespace Platform::Java {

// Throws JavaException when Java cannot make the string (out of memory).
LocalRef<jstring> NewJavaString(JNIEnv* env, std::string_view utf8);
LocalRef<jstring> NewJavaString(JNIEnv* env, std::u16string_view units);
// A String value of either form.
LocalRef<jstring> NewJavaStringOf(JNIEnv* env, const JavaValue& text);
// REQUIRES: `text` is not null.
std::string JavaStringToUtf8(JNIEnv* env, jstring text);
// None for a null reference.
JavaText JavaStringOrNull(JNIEnv* env, jstring text);

}  // namespace Platform::Java
