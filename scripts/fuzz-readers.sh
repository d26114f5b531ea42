#!/usr/bin/env bash
# Runs every reader fuzz target of a fuzzing build briefly: each is seeded with the files in
# tests/fuzz/corpus/<target>/ and with files the program's own writers make. Usage:
#   scripts/fuzz-readers.sh <fuzz build folder> <log folder>
# FUZZ_SECONDS (default 8) is the run time of each reader target; FUZZ_JOBS (default: the number
# of processors) targets run at once. The session target runs its seeds and then
# FUZZ_SESSION_RUNS (default 48) new inputs, mutated from a fixed seed: a commit's outcome is the
# same on every machine, however fast. Every target's limit on one input holds with a wide
# margin on two busy processors. Exits non-zero when any target finds a failure.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
fuzz_build="$1"
logs="$2"
seconds="${FUZZ_SECONDS:-8}"
session_runs="${FUZZ_SESSION_RUNS:-48}"
jobs="${FUZZ_JOBS:-$(nproc)}"
bin="$fuzz_build/tests/fuzz"
mkdir -p "$logs"
rm -f "$logs"/*.failed
corpus="$(mktemp -d)"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}"
export QT_QPA_PLATFORM=offscreen
targets="session_commands design_file undo_snapshot clipboard_scrap template_file symbol_file topo_grid_file cabinet_file
object_file palette_file plug_out_file plug_in_file ini_file texture_info plant_info image_loader texture_image content_drag_record content_catalogue
design_3d content_preview content_provider typed_values user_defaults custom_definition hand_over_message"
for t in $targets; do
  mkdir -p "$corpus/$t"
  if [ -d "$root/tests/fuzz/corpus/$t" ]; then cp "$root/tests/fuzz/corpus/$t"/* "$corpus/$t"/ 2>/dev/null; fi
done
"$bin/fuzz_seed_writer" "$corpus" > "$logs/seed_writer.log" 2>&1 || echo "The seed writer failed (see $logs/seed_writer.log)."

run_one() {
  local t="$1"
  # The limit on one input: a wide margin over what the slowest input takes under the
  # sanitizers and the coverage counters on a busy machine. One input of the 3D road may build
  # the builders' limit of parts on every run of a design; a session of the session target runs
  # up to 40 commands on a three-floor design, each undone and redone.
  local per_input=60
  [ "$t" = design_3d ] && per_input=120
  local length=() budget=(-max_total_time="$seconds")
  if [ "$t" = session_commands ]; then
    per_input=600
    local seeds
    seeds=$(find "$corpus/$t" -type f | wc -l)
    # Its seeds (which the start-up runs counts up to twice), then a fixed count of new inputs
    # of up to its longest session. A run keeps the window, its design and its history for the
    # next, so most runs end with more blocks taken than given back, and a check for leaks after
    # each such run ran the session again and searched the whole heap: it nearly doubled the
    # time a session takes. A leak is still found, by the search at the end of the process.
    # The entropic schedule keeps a list of the features seen fewer than its threshold of times
    # (255 by default) and searches it for every feature of every run; a session touches tens of
    # thousands and runs a few times a second, so with the default the list stays long for many
    # minutes and its searches take a fifth of the time. A threshold of 8 keeps it short.
    budget=(-runs=$((2 * seeds + session_runs)) -seed=1 -detect_leaks=0 -entropic_feature_frequency_threshold=8)
    length=(-max_len=162 -len_control=0)
  fi
  if "$bin/fuzz_$t" "${budget[@]}" "${length[@]}" -timeout="$per_input" -rss_limit_mb=2048 -malloc_limit_mb=512 \
      -print_final_stats=0 -artifact_prefix="$logs/$t-" "$corpus/$t" > "$logs/$t.log" 2>&1; then
    echo "fuzz_$t: no failure"
  else
    echo "fuzz_$t: FAILURE (see $logs/$t.log)"
    : > "$logs/$t.failed"
    tail -n 30 "$logs/$t.log"
    return 1
  fi
}
export -f run_one
export bin seconds session_runs corpus logs
status=0
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=1
rm -rf "$corpus"
exit $status
