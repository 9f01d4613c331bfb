#!/bin/bash
# Runs each libFuzzer harness for a bounded time, one after the other.
#   scripts/fuzz.sh <fuzz build folder> <seconds per harness> [harness...]
# New inputs collect in <build>/fuzz-corpus/<harness> (the seed corpora in
# tests/fuzz/<harness>/corpus stay as they are); a finding is written to
# <build>/fuzz-findings/ and makes the script fail.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?fuzz build folder}
seconds=${2:?seconds per harness}
shift 2
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for source in tests/fuzz/*.cpp; do
    harnesses+=("$(basename "$source" .cpp)")
  done
fi

mkdir -p "$build/fuzz-findings" "$build/fuzz-logs"
failed=0
for h in "${harnesses[@]}"; do
  work="$build/fuzz-corpus/$h"
  log="$build/fuzz-logs/$h.log"
  mkdir -p "$work"
  "$build/tests/fuzz/fuzz_$h" "$work" "tests/fuzz/$h/corpus" \
    -max_total_time="$seconds" -timeout=60 -rss_limit_mb=3072 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-findings/$h-" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $status -eq 0 ]; then
    echo "fuzz $h: ${runs:-?} executions in ${seconds} s, no finding"
  else
    echo "fuzz $h: FINDING after ${runs:-?} executions (exit $status), see $log"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5
    failed=1
  fi
done
exit $failed
