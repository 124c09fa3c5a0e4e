#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while; fails on any crash, hang or leak.
# The targets run side by side, FUZZ_JOBS at a time (default 4), so that the whole set takes
# a few rounds of SECONDS rather than one round per target.
# usage: fuzz/run-all.sh BUILD_DIR [SECONDS]
set -u
build=${1:?build directory}
secs=${2:-60}
jobs=${FUZZ_JOBS:-4}
src=$(cd "$(dirname "$0")/.." && pwd)
# The targets' work folders (and libFuzzer's own temporary files) go to TMPDIR; without one,
# to memory when /dev/shm exists, since every input is written and closed there.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

# One target: its work corpus, the kept regression inputs and its seeds; the log beside them.
run_one() {
  local target=$1 name work seeds=()
  name=$(basename "$target")
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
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
    return 1
  fi
  echo "ok $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-corpus/$name.log" | grep -o '[0-9]*$') runs"
}

status=0
pids=()
for target in "$build"/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  run_one "$target" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do
  wait "$p" || status=1
done
exit $status
