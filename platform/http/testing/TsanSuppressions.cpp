// Linked into every program that uses the test server in a ThreadSanitizer build. The system's
// cpp-httplib is not instrumented: its function-local statics (such as the request-method set) are read on the
// compiler's inline fast path after another worker thread built them, a publication the sanitizer cannot
// see, so it reports a race in the library's own allocations. Accesses the library makes through the
// sanitizer's interceptors are ignored; our handlers, which are instrumented, are still checked.
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libcpp-httplib.so\n"; }
