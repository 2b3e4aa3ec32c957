#pragma once
// The process's Java VM, started in-process (one per process; a JVM cannot be started twice).
// Thread-safe.
//
// The VM starts on first use (Env) with the options given to Configure, or when Start is called. Its
// class path is the product's own jar (the native-backed invocation handler and runnable) followed by
// the configured entries. It runs with -Xrs, so the host keeps its own SIGINT/SIGTERM handling. When
// the VM cannot start, the failure is logged once as a warning ("[Java] SDK not available: ...") and
// every later use throws JavaUnavailable; nothing retries.
//
// Threads: any thread may call Env. A thread that is not attached yet is attached as a daemon thread
// and detached again when it ends; threads Java made (and the thread that started the VM) stay as
// they are.
#include <jni.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Java {

struct JavaVmOptions {
  // Class path entries after the product jar (folders or jars).
  std::vector<std::string> classPath;
  // Further VM options ("-Xcheck:jni", "-Dname=value").
  std::vector<std::string> vmOptions;
  // Receives the VM's own messages (warnings, -Xcheck:jni reports); default: standard error.
  std::function<void(std::string_view)> output;
};

class JavaVm {
 public:
  // Sets the options of the VM to start. Takes effect only before the VM has started (returns false
  // afterwards, and changes nothing).
  static bool Configure(JavaVmOptions options);

  // Starts the VM now with the configured options; true when it runs (also when it already ran).
  // On failure `error` gets the reason.
  static bool Start(std::string* error = nullptr);
  static bool IsRunning();

  // The calling thread's env, starting the VM on first use and attaching the thread when needed.
  // Throws JavaUnavailable when no VM can run.
  static JNIEnv* Env();

  // The product's own jar (built beside the host).
  static std::filesystem::path ProductJar();
};

}  // namespace Platform::Java
