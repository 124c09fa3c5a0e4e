#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while; fails on any crash, hang or leak.
# usage: fuzz/run-all.sh BUILD_DIR [SECONDS]
set -u
build=${1:?build directory}
secs=${2:-60}
src=$(cd "$(dirname "$0")/.." && pwd)
status=0
for target in "$build"/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  seeds=()
  # Seeds: the regression fixtures kept under tests/, and for the import the DXF corpus.
  for d in "$src/tests/${name%_fuzz}/fuzz-found" "$src/fuzz/seeds/$name"; do
    [ -d "$d" ] && seeds+=("$d")
  done
  if [ "$name" = import_fuzz ] && [ -d "$src/../shared/dxf-corpus" ]; then
    seeds+=("$src/../shared/dxf-corpus")
  fi
  echo "== $name for ${secs}s (seeds: ${seeds[*]:-none})"
  if ! "$target" -max_total_time="$secs" -rss_limit_mb=1024 -max_len=65536 -timeout=10 -detect_leaks=1 \
      -artifact_prefix="$build/fuzz-corpus/$name-" -print_final_stats=1 "$work" "${seeds[@]}" \
      > "$build/fuzz-corpus/$name.log" 2>&1; then
    echo "!! $name failed; see $build/fuzz-corpus/$name.log"
    tail -40 "$build/fuzz-corpus/$name.log"
    status=1
  fi
done
exit $status
