#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang 16, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each on its corpus:
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 60 seconds, every target)
# Installs clang 16 and the build's packages when missing. New inputs that reach new code
# are added to fuzz/corpus/<target>/ (commit them, so that runs add up). A crash, leak or
# timeout leaves its reproducer in fuzz/findings/<target>/ and makes the script end with
# status 1 once every target has run; copy the reproducer to fuzz/regressions/<target>/
# when it is fixed, and the replay test keeps it fixed. Each run is logged in fuzz/runs.tsv.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
seconds=${1:-60}
shift || true
all=(cell sgr fft radii config xyz help script cif editor)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
case "$seconds" in '' | *[!0-9]*) echo "usage: $0 [SECONDS] [TARGET...]" >&2; exit 2 ;; esac

scripts/setup.sh install-fuzz
scripts/setup.sh build build-fuzz -DCMAKE_CXX_COMPILER=clang++-16 -DZIRE_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# Inputs larger than this test the machine's memory, not the parsers; the help file and the
# CIF files of the corpus are the largest texts a target starts from.
max_len() {
  case "$1" in help | cif | fft) echo 32768 ;; *) echo 8192 ;; esac
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${targets[@]}"; do
  [ -x "build-fuzz/fuzz_$t" ] || { echo "no fuzz target $t" >&2; exit 2; }
  mkdir -p "fuzz/corpus/$t" "fuzz/findings/$t"
  log="build-fuzz/fuzz_$t.log"
  echo "== $t ($seconds s)"
  status=0
  "build-fuzz/fuzz_$t" "fuzz/corpus/$t" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len="$(max_len "$t")" -print_final_stats=1 \
    -artifact_prefix="fuzz/findings/$t/" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  printf '%s\t%s\t%s\t%s\t%s\n' "$(date -u +%F)" "$t" "$seconds" "${runs:-0}" "$status" \
    >>fuzz/runs.tsv
  if [ "$status" -ne 0 ]; then
    echo "   FAILED (status $status): reproducer in fuzz/findings/$t/, log in $log" >&2
    grep -m5 -E 'ERROR|SUMMARY|broken promise' "$log" >&2 || true
    failed+=("$t")
  else
    echo "   ${runs:-0} runs, corpus $(find "fuzz/corpus/$t" -type f | wc -l) inputs"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
echo "every target ran clean"
