#!/usr/bin/env bash
# Runs every libFuzzer target found in BUILD_DIR/fuzz for SECONDS each, with its seed corpus when it has one.
# Shows the end of each run's log, and fails when a target fails or its log holds any sanitizer report
# (the fuzzers are built with -fno-sanitize-recover=all, so a report also ends the run).
set -euo pipefail
BUILD="${1:-build/fuzz}"; SECONDS_EACH="${2:-30}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
REPORT='runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer|SUMMARY: [A-Za-z]*Sanitizer|ERROR: libFuzzer'
status=0
found=0
while IFS= read -r bin; do
  found=1
  name="$(basename "$bin")"
  corpus="$(mktemp -d)"
  seeds=()
  for d in "$ROOT"/fuzz/*/corpus/"$name"; do [[ -d "$d" ]] && seeds+=("$d"); done
  echo "fuzz: $name for ${SECONDS_EACH}s (${#seeds[@]} seed corpus)"
  rc=0
  "$bin" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      "$corpus" "${seeds[@]}" >"$corpus.log" 2>&1 || rc=$?
  if [[ $rc -ne 0 ]] || grep -Eq "$REPORT" "$corpus.log"; then
    echo "fuzz: $name FAILED (exit $rc)"
    grep -E -m 20 -A 12 "$REPORT" "$corpus.log" || tail -50 "$corpus.log"
    status=1
  else
    tail -5 "$corpus.log"
  fi
  rm -rf "$corpus" "$corpus.log"
done < <(find "$BUILD/fuzz" -type f -executable -name 'fuzz_*' | sort)
[[ $found -eq 1 ]] || { echo "fuzz: no fuzz targets in $BUILD/fuzz"; exit 1; }
exit $status
