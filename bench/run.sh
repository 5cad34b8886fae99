#!/usr/bin/env bash
# The one entry point of the benchmarks.
#   bench/run.sh                       every benchmark, then one table of
#                                      ratios with their targets (make bench)
#   bench/run.sh bench/editor/run.mjs  one page benchmark, headless
#   bench/run.sh bench/walks/run.sh    one host benchmark
set -euo pipefail
cd "$(dirname "$0")/.."

headless() { xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- "$@"; }

if [ $# -gt 0 ]; then
  case "$1" in
    *.sh) exec "$@" ;;
    *) headless node "$@"; exit ;;
  esac
fi

VERDEL_BENCH_RESULTS=$(mktemp)
export VERDEL_BENCH_RESULTS
trap 'rm -f "$VERDEL_BENCH_RESULTS"' EXIT
failed=()
for bench in bench/render/run.mjs bench/live/run.mjs bench/editor/run.mjs bench/paste/run.mjs bench/keys/run.mjs bench/jump/run.mjs bench/open/run.mjs bench/lines/run.mjs bench/walks/run.sh; do
  echo "== $bench"
  case "$bench" in
    *.sh) "$bench" || failed+=("$bench") ;;
    *) headless node "$bench" || failed+=("$bench") ;;
  esac
  echo
done
node bench/lib/table.mjs "$VERDEL_BENCH_RESULTS"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
