#!/usr/bin/env bash
# Runs the image fuzzer for a fixed time over a fresh seed corpus and the
# files of the given folders (earlier findings, collected damaged files).
#   run_fuzz.sh FUZZER SECONDS WORKDIR KEEPDIR [FOLDER...]
# Fails on a crash, a sanitizer report, an input running longer than 10 s, a
# process above 2 GB or a single allocation above 512 MB (the seeds are a few
# kilobytes: no valid picture of that size needs as much). The input found is
# copied to KEEPDIR (named crash-, oom- or timeout- by libFuzzer).
set -uo pipefail
fuzzer="$1" seconds="$2" work="$3" keep="$4"
shift 4
here="$(cd "$(dirname "$0")" && pwd)"

rm -rf "$work"
mkdir -p "$work/seeds" "$work/corpus" "$work/found" "$keep"
/usr/bin/python3 "$here/make_seeds.py" "$work/seeds" || { echo "FAILED: the seed corpus was not made"; exit 1; }
for ext in jpg png tif webp exr; do
  compgen -G "$work/seeds/*.$ext" >/dev/null || { echo "FAILED: no .$ext seed"; exit 1; }
done

# Leaks are not checked (as in the rest of the sanitizer suite). Not through
# libFuzzer's -detect_leaks=0, which also drops its check of single
# allocations. A smaller quarantine keeps ASan's own share of the memory small.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:allocator_may_return_null=1:quarantine_size_mb=64"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
  -max_len=16384 -print_final_stats=1 -artifact_prefix="$work/found/" "$work/corpus" "$work/seeds" "$@" \
  >"$work/fuzz.log" 2>&1
rc=$?

found=("$work"/found/*)
if [ "$rc" -eq 0 ] && [ ! -e "${found[0]}" ]; then
  grep -E 'DONE|stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$work/fuzz.log"
  echo "fuzzing ended without a finding"
  exit 0
fi

echo "FAILED: the fuzzer ended with $rc"
# The report: from the first error line on, without libFuzzer's progress
# lines and ASan's shadow memory dump.
awk '/ERROR|runtime error|detected \*\*\*|fuzz_image_decode: |SUMMARY|out-of-memory|timeout/ {on=1}
     /^Shadow bytes around/ {skip=1} /ABORTING/ {skip=0}
     on && !skip && !/^#[0-9]+/' "$work/fuzz.log" | head -n 200
for f in "${found[@]}"; do
  [ -e "$f" ] || continue
  cp "$f" "$keep/"
  echo "input: $keep/$(basename "$f") ($(stat -c %s "$f") bytes)"
  echo "  repeat with: $fuzzer $keep/$(basename "$f")"
done
[ -e "${found[0]}" ] || tail -n 40 "$work/fuzz.log"
exit 1
