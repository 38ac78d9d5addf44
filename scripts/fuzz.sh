#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build for a number of seconds each, on a scratch copy of its
# committed seeds (fuzz/corpus/<name>), so the committed corpus never grows. Crash inputs are
# kept in <build>/artifacts/<name>/. Exits non-zero when any fuzzer reports a crash, a leak, a
# sanitizer finding, a hang or running out of memory.
# Usage: scripts/fuzz.sh [build folder (build-fuzz)] [seconds per fuzzer (300)] [fuzzer...]
# FUZZ_TIMEOUT (seconds, default 30) is the wall-clock limit for one input: raise it when the
# fuzzers share a busy machine at low priority, where a slow turn is not a slow input.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build-fuzz}" && pwd)"
seconds="${2:-300}"
shift $(( $# > 2 ? 2 : $# ))
fuzzers=("$@")
if [ "${#fuzzers[@]}" -eq 0 ]; then
  fuzzers=(fuzz_records fuzz_envelope fuzz_lrc fuzz_ime fuzz_home_modules fuzz_login_frame fuzz_app_link)
fi

# JSON inputs mutate better with the syntax and the keys the decoders look for.
declare -A dictionary=(
  [fuzz_records]=json.dict [fuzz_envelope]=json.dict [fuzz_home_modules]=json.dict
  [fuzz_login_frame]=json.dict
)

scratch="$(mktemp -d /tmp/varuno-fuzz.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
# The records' own logging of left-out entries would drown the fuzzer's output.
export QT_LOGGING_RULES="varuno.*=false"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=()
summary=()
for name in "${fuzzers[@]}"; do
  name="${name#fuzz/}"
  seeds="$root/fuzz/corpus/$name"
  corpus="$scratch/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  cp -r "$seeds/." "$corpus/"
  args=(-max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-30}" -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$artifacts/")
  if [ -n "${dictionary[$name]:-}" ]; then
    args+=(-dict="$root/fuzz/${dictionary[$name]}")
  fi
  log="$build/$name.log"
  echo "fuzz: $name for ${seconds}s (log: $log)"
  start=$(date +%s)
  status=0
  "$build/$name" "${args[@]}" "$corpus" >"$log" 2>&1 || status=$?
  took=$(( $(date +%s) - start ))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  added=$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -1)
  if [ "$status" -ne 0 ]; then
    failed+=("$name")
    finding="$(grep -m1 -E '^==[0-9]+==ERROR|^SUMMARY|runtime error|check failed|ALARM|out-of-memory|deadly signal' "$log" || echo "exit status $status")"
    summary+=("$(printf '%-18s %5ss %12s runs  FAILED: %s' "$name" "$took" "${runs:-?}" "$finding")")
    echo "fuzz: $name FAILED; the input is in $artifacts/" >&2
    tail -40 "$log" >&2
  else
    summary+=("$(printf '%-18s %5ss %12s runs  %s new inputs, no finding' "$name" "$took" "${runs:-?}" "${added:-0}")")
  fi
done

echo
printf '%s\n' "${summary[@]}"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
