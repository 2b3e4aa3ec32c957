// ThreadSanitizer builds only: added to the programs that run uninstrumented system libraries on threads
// of their own (cmake/GameHost.cmake, gh_tsan_suppressions). The sanitizer cannot see how those libraries
// publish their own data between their threads, and reports races inside them:
// - cpp-httplib (the test server): a function-local static (such as the request-method set) built by
//   one worker thread is read by another on the compiler's inline guard path. Accesses the library makes
//   through the interceptors are ignored; our handlers, which are instrumented, are still checked.
// - Mesa's software rasteriser (the mirror viewer's window): its llvmpipe threads and the main thread
//   share a mutex that the driver synchronises by its own means. The driver is unloaded at exit, which
//   rules out called_from_lib, so reports whose stacks pass through it are suppressed.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libcpp-httplib.so\n"
         "race:/swrast_dri.so\n";
}
