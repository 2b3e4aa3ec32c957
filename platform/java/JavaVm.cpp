/*
 * Creates the process's single Java VM and gives each calling thread its JNIEnv. Start builds the
 * arguments, creates the VM, fills the class table, registers the natives and only then publishes
 * the VM pointer, which Env and EnvIfRunning read without a lock. Both cache the env per thread,
 * and a thread attached here is detached when it ends. The VM's messages come back through
 * VmOutput, which may run while Start is still creating the VM.
 */
#include "platform/java/JavaVm.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaInternal.h"

namespace Platform::Java {

namespace {

struct VmState {
  std::mutex mutex;
  JavaVmOptions options;          // guarded by mutex
  bool tried = false;             // guarded by mutex
  std::string failure;            // guarded by mutex
  std::string pendingOutput;      // guarded by outputMutex
  std::mutex outputMutex;
  // Stored with release order after the class table is filled, so a thread that loads the pointer
  // with acquire also sees the table.
  std::atomic<JavaVM*> vm{nullptr};
};

// Never destroyed: Java threads may still call into the host while the process exits.
VmState& State() {
  static VmState* state = new VmState;
  return *state;
}

thread_local JNIEnv* t_env = nullptr;

// Detaches, when the thread ends, a thread that Env attached.
struct Detacher {
  bool attached = false;
  ~Detacher() {
    if (!attached) return;
    if (JavaVM* vm = State().vm.load(std::memory_order_acquire)) vm->DetachCurrentThread();
    t_env = nullptr;
  }
};
thread_local Detacher t_detacher;

// The VM's own output arrives in pieces; whole lines go to the configured sink.
jint JNICALL VmOutput(FILE* stream, const char* format, va_list args) {
  char buffer[2048];
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return n;
  VmState& s = State();
  std::function<void(std::string_view)> sink;
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(s.outputMutex);
    // vsnprintf returns the full length even when it cuts the text: a piece of 3000 characters
    // gives n = 3000 but only 2047 in the buffer.
    s.pendingOutput.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
    size_t start = 0, end;
    while ((end = s.pendingOutput.find('\n', start)) != std::string::npos) {
      lines.push_back(s.pendingOutput.substr(start, end - start));
      start = end + 1;
    }
    // Keeps an unfinished line for the next piece: "ab\ncd" yields "ab" and leaves "cd".
    s.pendingOutput.erase(0, start);
  }
  {
    // The sink is copied under the lock but called without it, so it may itself use JavaVm.
    std::lock_guard<std::mutex> lock(s.mutex);
    sink = s.options.output;
  }
  for (const std::string& line : lines) {
    if (sink)
      sink(line);
    else
      std::fprintf(stream ? stream : stderr, "%s\n", line.c_str());
  }
  return n;
}

JNIEnv* Attach(JavaVM* vm) {
  JNIEnv* env = nullptr;
  jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_10);
  if (rc == JNI_EDETACHED) {
    JavaVMAttachArgs args{JNI_VERSION_10, const_cast<char*>("gamehost-native"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    // Only threads attached here are marked; one that Java made must not be detached by the host.
    t_detacher.attached = true;
  } else if (rc != JNI_OK) {
    return nullptr;
  }
  t_env = env;
  return env;
}

}  // namespace

// Never starts a VM, so releasing a reference cannot launch one.
JNIEnv* EnvIfRunning() noexcept {
  if (t_env) return t_env;
  JavaVM* vm = State().vm.load(std::memory_order_acquire);
  return vm ? Attach(vm) : nullptr;
}

bool JavaVm::Configure(JavaVmOptions options) {
  VmState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.tried) return false;
  s.options = std::move(options);
  return true;
}

std::filesystem::path JavaVm::ProductJar() { return GH_JAVA_PRODUCT_JAR; }

bool JavaVm::Start(std::string* error) {
  VmState& s = State();
  std::unique_lock<std::mutex> lock(s.mutex);
  if (s.tried) {
    if (error && !s.vm.load()) *error = s.failure;
    return s.vm.load() != nullptr;
  }
  s.tried = true;

  std::string classPath = ProductJar().string();
  // Empty entries are skipped, since an empty class path element means the current directory.
  for (const std::string& entry : s.options.classPath)
    if (!entry.empty()) classPath += ":" + entry;
  std::vector<std::string> texts = {"-Djava.class.path=" + classPath, "-Xrs", "-XX:+UseSerialGC", "-Xmx256m"};
  // Configured options come last, so a later -Xmx replaces the 256 MB set above.
  texts.insert(texts.end(), s.options.vmOptions.begin(), s.options.vmOptions.end());
  std::vector<JavaVMOption> options;
  // The options point into `texts`, which must not change until the VM is created.
  for (std::string& t : texts) options.push_back({t.data(), nullptr});
  options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&VmOutput)});

  JavaVMInitArgs args{};
  args.version = JNI_VERSION_10;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  // The output hook takes the mutex; the VM may print while it starts.
  lock.unlock();
  jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
  lock.lock();
  std::string failure;
  if (rc != JNI_OK) {
    failure = "the Java VM did not start (JNI error " + std::to_string(rc) + ")";
  } else {
    // InitJavaTypes frees global references through EnvIfRunning, which finds no published VM yet
    // and relies on this cached env.
    t_env = env;
    try {
      detail::InitJavaTypes(env);
      detail::RegisterNatives(env);
    } catch (const std::exception& e) {
      failure = std::string("the host's Java helpers are missing (") + e.what() + ")";
    }
    if (failure.empty()) s.vm.store(vm, std::memory_order_release);
  }
  if (!failure.empty()) {
    s.failure = failure;
    lock.unlock();
    Log::Warning("[Java] SDK not available: " + failure);
    if (error) *error = failure;
    return false;
  }
  return true;
}

bool JavaVm::IsRunning() { return State().vm.load(std::memory_order_acquire) != nullptr; }

JNIEnv* JavaVm::Env() {
  if (t_env) return t_env;
  JavaVM* vm = State().vm.load(std::memory_order_acquire);
  if (!vm) {
    std::string error;
    if (!Start(&error)) throw JavaUnavailable(error);
    vm = State().vm.load(std::memory_order_acquire);
  }
  JNIEnv* env = Attach(vm);
  if (!env) throw JavaUnavailable("this thread could not attach to the Java VM");
  return env;
}

}  // namespace Platform::Java
