#pragma once
// Counts the heap allocations of the calling thread, for the tests and benchmarks that show a path
// allocates nothing. It replaces the global operator new and delete, so exactly one source file of a
// program includes it. Thread-safe: each thread counts its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace Platform::Testing {

inline thread_local uint64_t t_allocations = 0;

// Allocations made on this thread since it started.
inline uint64_t AllocationsOnThisThread() { return t_allocations; }

}  // namespace Platform::Testing

// The replacements hand out malloc'd memory; GCC cannot see that the matching delete frees it so.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
  ++Platform::Testing::t_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
