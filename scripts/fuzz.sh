#!/usr/bin/env bash
# Runs every libFuzzer target found in BUILD_DIR/fuzz for SECONDS each, with its seed corpus when it has one.
set -euo pipefail
BUILD="${1:-build/fuzz}"; SECONDS_EACH="${2:-30}"
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
status=0
while IFS= read -r bin; do
  name="$(basename "$bin")"
  corpus="$(mktemp -d)"
  seeds=()
  for d in "$ROOT"/fuzz/*/corpus/"$name"; do [[ -d "$d" ]] && seeds+=("$d"); done
  echo "fuzz: $name for ${SECONDS_EACH}s"
  if ! "$bin" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      "$corpus" "${seeds[@]}" >"$corpus.log" 2>&1; then
    tail -50 "$corpus.log"; status=1
  fi
  rm -rf "$corpus" "$corpus.log"
done < <(find "$BUILD/fuzz" -type f -executable -name 'fuzz_*' | sort)
exit $status
