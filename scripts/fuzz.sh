#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, address and undefined-behaviour sanitizers
# (scripts/build-sanitized.sh), then runs each target for a bounded time on a working copy of its
# seed corpus (fuzz/corpus/<target>) with its dictionary, in one fuzzing process per processor
# core. Exits non-zero when a target finds a crash, a sanitizer report, a leak, a timeout or a
# broken property; the input that did it is kept in <build dir>/artifacts/ (once mended, add it to
# fuzz/corpus/<target>/ and to a test).
#   --long                 30 minutes per target instead of PLIMSAR_FUZZ_SECONDS
#   --bench                measures the speed of each target: PLIMSAR_FUZZ_SECONDS (default 30)
#                          from its seed corpus alone, then names the targets below 2,000
#                          executions per second
#   PLIMSAR_FUZZ_SECONDS   seconds per target (default 60)
#   PLIMSAR_FUZZ_RUNS      also stops a target after this many executions, shared out over its
#                          processes (a long run: PLIMSAR_FUZZ_RUNS=3000000 scripts/fuzz.sh --long)
#   PLIMSAR_FUZZ_TARGETS   targets to run (default: all eight)
#   PLIMSAR_FUZZ_WORKERS   fuzzing processes per target (default: one per core)
# After each run (not --bench) the target runs once more over the corpus its processes kept,
# checking on every input the properties it checks on one input in 128 while fuzzing
# (fuzz/AlxFuzzHost.h).
# Prints per target the executions, executions per second of wall clock and per second of each
# process's processor time, coverage (cov: edges, ft: features; of the whole corpus after the
# replay, else of the process that reached most), corpus size and the peak memory of a process.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-}
seconds=${PLIMSAR_FUZZ_SECONDS:-60}
case $mode in
  --long) seconds=1800 ;;
  --bench) seconds=${PLIMSAR_FUZZ_SECONDS:-30} ;;
esac
# Executions per second each target must reach on this machine.
goal=2000
# The processes of a target share nothing while they run: each builds its processor and explores
# on its own, and all of them write what they keep into the one corpus folder.
workers=${PLIMSAR_FUZZ_WORKERS:-$(nproc)}
targets=${PLIMSAR_FUZZ_TARGETS:-bank_chunk bank_file program_file legacy_document render_midi sequencer_midi sound_bank settings}
build_dir=${PLIMSAR_FUZZ_BUILD_DIR:-build-fuzz}

bash scripts/setup.sh

build_start=$(date +%s)
fuzz_targets=""
for target in $targets; do fuzz_targets="$fuzz_targets plimsar_fuzz_$target"; done
PLIMSAR_TARGETS=$fuzz_targets bash scripts/build-sanitized.sh
echo "fuzz: build took $(( $(date +%s) - build_start )) s"

# Every allocation records its call stack for a report: five frames say where a block came from
# at a fraction of the default 30's cost in these deep XML readers. Running a kept input alone
# under the target with malloc_context_size=30 shows the whole stacks. Two more settings trade
# reach the fuzzer does not need for speed (profiled on the bank targets): new blocks are not
# filled with a marker byte (that fill was some 3 % of the run; the sanitizer does not report reads
# of uninitialised memory either way), and freed blocks wait in a quarantine of 64 MB instead of
# 256 MB before reuse (43 % fewer page faults; a block freed and then used within one input, which
# allocates a few MB at most, is still caught).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:malloc_context_size=5:max_malloc_fill_size=0:quarantine_size_mb=64}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

dictionary_of() {
  case $1 in
    bank_chunk|bank_file|program_file|legacy_document) echo fuzz/state.dict ;;
    render_midi|sequencer_midi) echo fuzz/midi.dict ;;
    *) echo "fuzz/$1.dict" ;;
  esac
}

artifacts=$build_dir/artifacts
mkdir -p "$artifacts"
failed=()
slow=()
summary=()

for target in $targets; do
  corpus=$build_dir/corpus/$target
  # A benchmark starts from the seeds alone, so that its figures do not depend on earlier runs.
  if [ "$mode" = "--bench" ]; then corpus=$build_dir/bench-corpus/$target; rm -rf "$corpus"; fi
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"$target"/* "$corpus"/
  echo "fuzz: $target for $seconds s"

  # Each process keeps its own copy of the corpus and never reads the folder again (-reload=0):
  # otherwise libFuzzer lists it every second and runs each input written there once more.
  started=$(date +%s)
  run_failed=0
  limits=(-timeout=10 -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$artifacts/$target-")
  runs_each=-1
  if [ -n "${PLIMSAR_FUZZ_RUNS:-}" ]; then runs_each=$(( (PLIMSAR_FUZZ_RUNS + workers - 1) / workers )); fi
  pids=()
  for worker in $(seq "$workers"); do
    /usr/bin/time -f "%U %S" -o "$build_dir/$target.$worker.cpu" "$build_dir/fuzz/plimsar_fuzz_$target" "$corpus" \
      -max_total_time="$seconds" -runs="$runs_each" "${limits[@]}" -reload=0 \
      -dict="$(dictionary_of "$target")" -print_final_stats=1 2> "$build_dir/$target.$worker.log" &
    pids+=($!)
  done
  for worker in $(seq "$workers"); do
    if ! wait "${pids[$(( worker - 1 ))]}"; then
      run_failed=1
      tail -60 "$build_dir/$target.$worker.log"
    fi
  done
  if [ "$run_failed" = 1 ]; then failed+=("$target"); fi

  elapsed=$(( $(date +%s) - started ))
  if [ "$elapsed" -lt 1 ]; then elapsed=1; fi

  # The final statistics of each process hold its executions and peak memory, its last status
  # line the coverage, features and corpus it reached. time writes the processor seconds on the
  # last line of its file, after a line of its own when the process failed.
  runs=0; cpu=0; rss=0; cov=0; ft=0
  for worker in $(seq "$workers"); do
    log=$build_dir/$target.$worker.log
    worker_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    worker_rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
    status=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
    worker_cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<< "$status")
    worker_ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<< "$status")
    runs=$(( runs + ${worker_runs:-0} ))
    cpu=$(awk -v sum="$cpu" 'END { printf "%.2f", sum + $1 + $2 }' "$build_dir/$target.$worker.cpu" 2>/dev/null || echo "$cpu")
    if [ "${worker_rss:-0}" -gt "$rss" ]; then rss=$worker_rss; fi
    if [ "${worker_cov:-0}" -gt "$cov" ]; then cov=$worker_cov; ft=${worker_ft:-0}; fi
  done
  units=$(find "$corpus" -type f -printf '%s\n' | awk '{ bytes += $1 } END { printf "%d/%dKb", NR, bytes / 1024 }')
  per_second=$(( runs / elapsed ))
  # On a shared machine the wall clock says little: executions per second of processor time too,
  # which is what one process does with a core of its own.
  per_cpu_second=$(awk -v runs="$runs" -v cpu="$cpu" 'BEGIN { printf "%d", (cpu > 0 ? runs / cpu : 0) }')

  # While fuzzing, the targets check their costly properties (a document written after loading
  # reads back and writes out unchanged; restoring puts back the bank) on one input in 128. Every
  # input the run kept is checked here: each reached code no input before it did.
  # It reports the coverage of the whole corpus once read: all processes' finds together.
  if [ "$mode" != "--bench" ] && [ "$run_failed" = 0 ]; then
    replay_start=$(date +%s)
    if ! PLIMSAR_FUZZ_CHECK_EVERY_INPUT=1 "$build_dir/fuzz/plimsar_fuzz_$target" "$corpus" -runs=0 "${limits[@]}" \
          2> "$build_dir/$target.replay.log"; then
      failed+=("$target")
      tail -60 "$build_dir/$target.replay.log"
    fi
    status=$(grep -E '^#[0-9]+\s+INITED ' "$build_dir/$target.replay.log" || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<< "$status")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<< "$status")
    echo "fuzz: $target: every property checked on the corpus in $(( $(date +%s) - replay_start )) s"
  fi

  if [ "$per_second" -lt "$goal" ]; then slow+=("$target"); fi
  summary+=("$(printf '%-16s %12s %9s %9s %7s %7s %12s %6s' "$target" "$runs" "$per_second" \
    "$per_cpu_second" "${cov:-?}" "${ft:-?}" "$units" "$rss")")
done

printf '%-16s %12s %9s %9s %7s %7s %12s %6s\n' target executions "exec/s" "exec/cpu-s" cov ft corpus "MB"
printf '%s\n' "${summary[@]}"

if [ ${#slow[@]} -gt 0 ]; then
  echo "fuzz: below $goal executions per second: ${slow[*]}"
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]} (inputs in $artifacts)"
  exit 1
fi
echo "fuzz: passed: $targets"
