/*
 * Exposes the Java handle types to scripts by registering constructors, properties and methods on
 * the binder, one function per type. The lambdas adapt calls to the C++ methods, and the Java
 * calls bound here hand no result back to the script.
 */
#include "platform/java/JavaBindings.h"

#include "platform/java/JavaClass.h"
#include "platform/java/JavaScriptConvert.h"
#include "platform/script/Binder.h"

namespace Platform::Java {

namespace {

void BindJavaObject(Platform::Binder& b) {
  b.Class<JavaObject>("Platform.JavaObject")
      .Constructor([](const std::string& className, const JavaArgs& args) {
        return std::make_shared<JavaObject>(className, args);
      })
      .Method("Call", [](JavaObject& self, const std::string& method, const JavaArgs& args) { self.Call(method, args); })
      .Method("ToString", &JavaObject::ToString)
      .Method("Dispose", &JavaObject::Dispose);
}

// Construction goes through ForName, so scripts that name the same class share one JavaClass, and
// an unknown name throws a JavaException.
void BindJavaClass(Platform::Binder& b) {
  b.Class<JavaClass>("Platform.JavaClass")
      .Constructor([](const std::string& fullName) { return JavaClass::ForName(fullName); })
      .ReadonlyProperty("name", [](const JavaClass& self) { return self.Name(); })
      .Method("CallStatic",
              [](JavaClass& self, const std::string& method, const JavaArgs& args) { self.CallStatic(method, args); });
}

// Has no constructor, so this binding lets a script inspect a proxy but not make one.
void BindJavaProxy(Platform::Binder& b) {
  b.Class<JavaProxy>("Platform.JavaProxy").ReadonlyProperty("interfaceName", [](const JavaProxy& self) {
    return self.InterfaceName();
  });
}

}  // namespace

void RegisterJavaBindings(Platform::Binder& binder) {
  BindJavaObject(binder);
  BindJavaClass(binder);
  BindJavaProxy(binder);
}

}  // namespace Platform::Java
