#pragma once
// A host callback without arguments wrapped as a Java Runnable (the product's NativeRunnable). Its
// run() calls the callback on the thread that runs it. Thread-safe.
//
// The Java runnable owns the callback: it is released when Java has collected the runnable, or, for
// a one-shot runnable, right after its first run (so a posted call frees what it holds as soon as it
// has run; later runs do nothing). A callback that throws is logged at exception level and the
// exception goes no further: nothing unwinds into Java, and the thread that ran it sees no failure.
#include <functional>
#include <memory>

namespace Platform::Java {

class JavaObject;

class JavaRunnable {
 public:
  static std::shared_ptr<JavaObject> Create(std::function<void()> callback, bool once = false);
  // Callbacks not yet released (what Java still holds).
  static size_t LiveCallbacks();
};

}  // namespace Platform::Java
