#!/usr/bin/env bash
# Builds everything and runs the whole test suite. With CI=true (or GH_FULL=1) it also runs the
# ThreadSanitizer build of the thread-heavy libraries and a short run of every fuzzer.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
JOBS="${JOBS:-$(nproc)}"
GEN=(); command -v ninja >/dev/null && GEN=(-G Ninja)

cmake -S . -B build/main "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/main -j "$JOBS"
ctest --test-dir build/main -j "$JOBS" --output-on-failure

if [[ "${CI:-}" == "true" || "${GH_FULL:-}" == "1" ]]; then
  # ThreadSanitizer: only targets that link neither V8 nor the JVM are configured.
  cmake -S . -B build/tsan "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGH_TSAN=ON -DGH_CORE_ONLY=ON \
    -DGH_BENCH=OFF >/dev/null
  cmake --build build/tsan -j "$JOBS"
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir build/tsan -j "$JOBS" --output-on-failure

  # AddressSanitizer + UBSan over everything (V8 and the JVM included; the JVM's own leaks are suppressed).
  cmake -S . -B build/asan "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGH_ASAN=ON -DGH_BENCH=OFF >/dev/null
  cmake --build build/asan -j "$JOBS"
  ASAN_OPTIONS="detect_leaks=1" LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp" \
    ctest --test-dir build/asan -j "$JOBS" --output-on-failure

  # Fuzzers: a short bounded run of each target, built with clang.
  if [[ -d fuzz ]] && ls fuzz/*/CMakeLists.txt >/dev/null 2>&1; then
    CC=clang CXX=clang++ cmake -S . -B build/fuzz "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGH_FUZZ=ON \
      -DGH_CORE_ONLY=ON -DGH_BENCH=OFF >/dev/null
    cmake --build build/fuzz -j "$JOBS" --target fuzzers
    bash scripts/fuzz.sh build/fuzz "${FUZZ_SECONDS:-30}"
  fi
fi
