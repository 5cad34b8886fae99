// Ratios with their targets, gathered across benchmarks into one table.
//
// A benchmark reports each measure that has a target; when bench/run.sh runs
// them all it names a file in VERDEL_BENCH_RESULTS, one JSON record a line,
// and prints the table at the end (bench/lib/table.mjs).

import { appendFileSync } from "node:fs";

/** Records `ratio` for `measure` against `target` (the ratio must not exceed it). */
export function reportRatio(measure, ratio, target) {
  const verdict = ratio <= target ? "meets" : "MISSES";
  console.log(`  ${measure}: ratio ${ratio.toFixed(2)} (${verdict} the target ${target})`);
  const file = process.env.VERDEL_BENCH_RESULTS;
  if (file) appendFileSync(file, JSON.stringify({ measure, ratio, target }) + "\n");
}
