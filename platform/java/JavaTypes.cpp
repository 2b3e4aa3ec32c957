// The JDK classes and method ids the interop uses, looked up once when the VM starts.
#include <memory>
#include <string>

#include "platform/java/JavaError.h"
#include "platform/java/JavaInternal.h"

namespace Platform::Java::detail {

namespace {

// Written once by InitJavaTypes before the VM is published, read-only afterwards.
JavaTypes* g_types = nullptr;

// FindClass returns a local reference, so the class is copied into a global one that outlives this
// call and works on every thread; the local is freed when `cls` goes out of scope.
GlobalRef<jclass> Class(JNIEnv* env, const char* name) {
  LocalRef<jclass> cls(env, env->FindClass(name));
  if (!cls) ThrowPendingJavaException(env);
  return GlobalRef<jclass>(env, cls.Get());
}

// A method id is no reference: there is nothing to free, and it stays valid while its class is
// loaded. Name and signature must both match, return type included: "()I" takes nothing and
// returns an int.
jmethodID Method(JNIEnv* env, const GlobalRef<jclass>& cls, const char* name, const char* sig) {
  jmethodID id = env->GetMethodID(cls.Get(), name, sig);
  if (!id) ThrowPendingJavaException(env);
  return id;
}

// GetMethodID does not find static methods, so these have their own look-up.
jmethodID Static(JNIEnv* env, const GlobalRef<jclass>& cls, const char* name, const char* sig) {
  jmethodID id = env->GetStaticMethodID(cls.Get(), name, sig);
  if (!id) ThrowPendingJavaException(env);
  return id;
}

}  // namespace

// REQUIRES: InitJavaTypes has completed; before that the pointer is null. TypesReady is the check
// for code that may run earlier.
const JavaTypes& Types() { return *g_types; }
bool TypesReady() { return g_types != nullptr; }

void InitJavaTypes(JNIEnv* env) {
  if (g_types) return;
  // Kept for the process once complete: Java threads may use it while the process exits.
  auto owned = std::make_unique<JavaTypes>();
  // A look-up that throws leaves g_types null and lets `owned` free the half-filled table.
  JavaTypes* t = owned.get();
  t->object = Class(env, "java/lang/Object");
  t->string = Class(env, "java/lang/String");
  t->klass = Class(env, "java/lang/Class");
  t->throwable = Class(env, "java/lang/Throwable");
  t->runtimeException = Class(env, "java/lang/RuntimeException");
  t->boolean = Class(env, "java/lang/Boolean");
  t->integer = Class(env, "java/lang/Integer");
  t->longBox = Class(env, "java/lang/Long");
  t->floatBox = Class(env, "java/lang/Float");
  t->doubleBox = Class(env, "java/lang/Double");
  t->shortBox = Class(env, "java/lang/Short");
  t->byteBox = Class(env, "java/lang/Byte");
  // Array classes use the descriptor form: "[B" is byte[] and "[I" is int[].
  t->byteArray = Class(env, "[B");
  t->intArray = Class(env, "[I");
  t->objectArray = Class(env, "[Ljava/lang/Object;");
  // These two come from the product jar, not the JDK, so a class path without that jar fails here.
  t->handler = Class(env, "gamehost/java/NativeInvocationHandler");
  t->runnable = Class(env, "gamehost/java/NativeRunnable");

  // Needed only to look up ids, so these references end with the function. The ids stay valid
  // because the VM does not unload its core classes.
  GlobalRef<jclass> method = Class(env, "java/lang/reflect/Method");
  GlobalRef<jclass> ctor = Class(env, "java/lang/reflect/Constructor");
  GlobalRef<jclass> field = Class(env, "java/lang/reflect/Field");
  GlobalRef<jclass> number = Class(env, "java/lang/Number");
  t->classGetName = Method(env, t->klass, "getName", "()Ljava/lang/String;");
  t->classIsPrimitive = Method(env, t->klass, "isPrimitive", "()Z");
  // getMethods lists public methods, inherited ones included; getDeclaredMethods lists one class's
  // own methods of any visibility, so finding inherited ones that way needs getSuperclass.
  t->classGetMethods = Method(env, t->klass, "getMethods", "()[Ljava/lang/reflect/Method;");
  t->classGetDeclaredMethods = Method(env, t->klass, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;");
  t->classGetDeclaredConstructors =
      Method(env, t->klass, "getDeclaredConstructors", "()[Ljava/lang/reflect/Constructor;");
  t->classGetSuperclass = Method(env, t->klass, "getSuperclass", "()Ljava/lang/Class;");
  t->classGetField = Method(env, t->klass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  t->classGetDeclaredField = Method(env, t->klass, "getDeclaredField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  t->methodGetName = Method(env, method, "getName", "()Ljava/lang/String;");
  t->methodGetParameterTypes = Method(env, method, "getParameterTypes", "()[Ljava/lang/Class;");
  t->methodGetReturnType = Method(env, method, "getReturnType", "()Ljava/lang/Class;");
  t->methodGetModifiers = Method(env, method, "getModifiers", "()I");
  t->methodIsBridge = Method(env, method, "isBridge", "()Z");
  t->ctorGetParameterTypes = Method(env, ctor, "getParameterTypes", "()[Ljava/lang/Class;");
  t->fieldGetType = Method(env, field, "getType", "()Ljava/lang/Class;");
  t->fieldGetModifiers = Method(env, field, "getModifiers", "()I");
  t->throwableGetMessage = Method(env, t->throwable, "getMessage", "()Ljava/lang/String;");
  t->objectToString = Method(env, t->object, "toString", "()Ljava/lang/String;");
  t->objectGetClass = Method(env, t->object, "getClass", "()Ljava/lang/Class;");
  t->booleanValueOf = Static(env, t->boolean, "valueOf", "(Z)Ljava/lang/Boolean;");
  t->integerValueOf = Static(env, t->integer, "valueOf", "(I)Ljava/lang/Integer;");
  t->longValueOf = Static(env, t->longBox, "valueOf", "(J)Ljava/lang/Long;");
  t->floatValueOf = Static(env, t->floatBox, "valueOf", "(F)Ljava/lang/Float;");
  t->doubleValueOf = Static(env, t->doubleBox, "valueOf", "(D)Ljava/lang/Double;");
  t->booleanValue = Method(env, t->boolean, "booleanValue", "()Z");
  // Taken from Number, so that one id serves Integer, Long, Short, Byte, Float and Double through
  // virtual dispatch. Boolean is no Number and has its own.
  t->numberIntValue = Method(env, number, "intValue", "()I");
  t->numberLongValue = Method(env, number, "longValue", "()J");
  t->numberFloatValue = Method(env, number, "floatValue", "()F");
  t->numberDoubleValue = Method(env, number, "doubleValue", "()D");
  t->handlerCreate = Static(env, t->handler, "create", "(Ljava/lang/Class;J)Ljava/lang/Object;");
  t->runnableCreate = Static(env, t->runnable, "create", "(J)Ljava/lang/Runnable;");
  // Published last, so TypesReady turns true only once every field is filled.
  g_types = owned.release();
}

// JavaVm::Start calls this after InitJavaTypes and before it publishes the VM.
void RegisterNatives(JNIEnv* env) {
  RegisterProxyNatives(env);
  RegisterRunnableNatives(env);
}

}  // namespace Platform::Java::detail
