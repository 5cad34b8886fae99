#!/usr/bin/env bash
# The folder walks against the usual command-line tools, in one run:
#   bench/walks/run.sh
# search_dir against `grep -r -i -F` and `rg -i -F -j1`, the tree walk
# against `find`: each figure is the median wall time (and processor time,
# user + system, which other load on the machine disturbs less) of ROUNDS
# runs (default 7, interleaved, after a warm-up run) on a warm page cache,
# every program a process of its own writing its whole answer to /dev/null.
# search_dir and read_dir_tree run through the command dispatcher and answer
# JSON text, as for the page; "walk (records)" is read_tree alone, printing
# one path per node like find. Targets: search_dir no slower than grep,
# read_dir_tree's whole reply (walk and JSON text) within 1.5 x find.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
ROUNDS=${ROUNDS:-7}
DATA=bench/.data/walks

for tool in grep rg find node cmake; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
cmake -S . -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" --target verdel_walks_bench -j2 >/dev/null
BENCH="$BUILD_DIR/verdel_walks_bench"
node bench/walks/generate.mjs "$DATA"
DATA=$(cd "$DATA" && pwd)
echo "data: $(find "$DATA" -name '*.md' | wc -l) Markdown files, $(du -sm "$DATA" | cut -f1) MB," \
  "$(find "$DATA" -type d | wc -l) folders; locale ${LC_ALL:-${LANG:-POSIX}};" \
  "median of $ROUNDS runs"

QUERY=
run_search_dir() { "$BENCH" search "$DATA" "$QUERY"; }
run_grep() { grep -r -i -F -- "$QUERY" "$DATA" || [ $? -eq 1 ]; }
run_rg() { rg -i -F -j1 -- "$QUERY" "$DATA" || [ $? -eq 1 ]; }
run_read_tree() { "$BENCH" tree-records "$DATA"; }
run_read_dir_tree() { "$BENCH" tree "$DATA"; }
run_find() { find "$DATA"; }

# Wall time and processor time (user + system) of run_NAME, in
# milliseconds.
times_ms() {
  local TIMEFORMAT='%3U %3S' start end cpu
  start=$EPOCHREALTIME
  cpu=$( { time "run_$1" >/dev/null 2>&1; } 2>&1)
  end=$EPOCHREALTIME
  awk -v w=$((${end/./} - ${start/./})) -v c="$cpu" \
    'BEGIN { split(c, t, " "); printf "%.3f %.3f\n", w / 1000, (t[1] + t[2]) * 1000 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] }'; }

# Sets MS[name] and CPU[name] to the median wall and processor times of
# run_NAME in milliseconds, for each name given.
declare -A MS CPU
measure() {
  local name i
  local -A samples=()
  for name in "$@"; do times_ms "$name" >/dev/null; done
  for ((i = 0; i < ROUNDS; i++)); do
    for name in "$@"; do samples[$name]+="$(times_ms "$name")"$'\n'; done
  done
  for name in "$@"; do
    MS[$name]=$(printf '%s' "${samples[$name]}" | cut -d' ' -f1 | median)
    CPU[$name]=$(printf '%s' "${samples[$name]}" | cut -d' ' -f2 | median)
  done
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "meets" : "MISSES") " the target " t }'; }
# Adds a ratio to the table of bench/run.sh when it runs every benchmark.
report() {
  [ -n "${VERDEL_BENCH_RESULTS:-}" ] || return 0
  printf '{"measure":"%s","ratio":%s,"target":%s}\n' "$1" "$2" "$3" >>"$VERDEL_BENCH_RESULTS"
}
row() { printf '  %-16s %9s ms  (processor %s ms)\n' "$1" "${MS[$2]}" "${CPU[$2]}"; }

for QUERY in "zephyr quartz" "kiwi lighthouse" "検索の試験"; do
  hits=$(run_search_dir 2>&1 >/dev/null)
  lines=$(run_grep | wc -l)
  measure search_dir grep rg
  echo
  echo "search \"$QUERY\": search_dir $hits; grep $lines matching lines"
  row search_dir search_dir
  row "grep -r -i -F" grep
  row "rg -i -F -j1" rg
  to_grep=$(ratio "${MS[search_dir]}" "${MS[grep]}")
  echo "  search_dir / grep = $to_grep ($(verdict "$to_grep" 1.0))," \
    "search_dir / rg = $(ratio "${MS[search_dir]}" "${MS[rg]}");" \
    "processor time: / grep = $(ratio "${CPU[search_dir]}" "${CPU[grep]}")," \
    "/ rg = $(ratio "${CPU[search_dir]}" "${CPU[rg]}")"
  report "search_dir vs grep -r -i -F, '$QUERY'" "$to_grep" 1.0
done

nodes=$(run_read_tree 2>&1 >/dev/null)
measure read_tree read_dir_tree find
echo
echo "tree: $nodes and $(find "$DATA" | wc -l) lines from find"
row "walk (records)" read_tree
row "read_dir_tree" read_dir_tree
row find find
reply_to_find=$(ratio "${MS[read_dir_tree]}" "${MS[find]}")
echo "  read_dir_tree with its JSON text / find = $reply_to_find ($(verdict "$reply_to_find" 1.5))," \
  "processor time $(ratio "${CPU[read_dir_tree]}" "${CPU[find]}");" \
  "walk / find = $(ratio "${MS[read_tree]}" "${MS[find]}")," \
  "processor time $(ratio "${CPU[read_tree]}" "${CPU[find]}")"
report "read_dir_tree reply (walk and JSON) vs find, 20,000 files" "$reply_to_find" 1.5
