#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, clang) and runs each for SECONDS (60 by
# default), starting from the real content and scenario scripts. Findings are written to
# build/fuzz/findings/; the corpora grow under build/fuzz/corpus/ from one run to the next.
# Usage: ./scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: content_entry_fuzz script_fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(content_entry_fuzz script_fuzz)

./scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

seeds_of() {
  case "$1" in
    content_entry_fuzz) find assets/resources -name '*.json' ;;
    script_fuzz) find tests/scenarios -name '*.txt' ;;
  esac
}

mkdir -p build/fuzz/findings
for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  seeds_of "$target" | while read -r seed; do cp "$seed" "$corpus/seed-$(basename "$seed" | tr ' ' _)"; done
  echo "== $target for $seconds s =="
  # Detected leaks are findings too; a slow input over 10 s or 2 GB of memory is one as well.
  "build/fuzz/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-"
done
