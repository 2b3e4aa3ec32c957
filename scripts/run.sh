#!/usr/bin/env bash
# Builds gamehost and runs it with the sample package for a few seconds.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
GEN=(); command -v ninja >/dev/null && GEN=(-G Ninja)
cmake -S . -B build/main "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/main -j "$(nproc)" --target gamehost
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
build/main/app/gamehost --package examples/package --data "$DATA" --seconds "${SECONDS_TO_RUN:-3}"
