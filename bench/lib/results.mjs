// Ratios with their targets, gathered across benchmarks into one table.
//
// A benchmark reports each measure that has a target; when bench/run.sh runs
// them all it names a file in VERDEL_BENCH_RESULTS, one JSON record a line,
// and prints the table at the end (bench/lib/table.mjs).

import { appendFileSync } from "node:fs";

/** Two decimals, or two significant digits for a ratio too small to show in two decimals. */
export function formatRatio(ratio) {
  return ratio >= 0.01 || ratio === 0 ? ratio.toFixed(2) : ratio.toPrecision(2);
}

/**
 * Records `ratio` for `measure` against `target` (the ratio must not exceed it).
 * With `upperBound`, the baseline did not finish and `ratio` is only known to
 * be below the figure; `upperBound` says why, e.g. "bare editor did not finish in 60 s".
 */
export function reportRatio(measure, ratio, target, { upperBound = null } = {}) {
  const verdict = ratio <= target ? "meets" : "MISSES";
  const shown = upperBound ? `< ${formatRatio(ratio)}` : formatRatio(ratio);
  console.log(`  ${measure}: ratio ${shown} (${verdict} the target ${target})${upperBound ? `; ${upperBound}` : ""}`);
  const file = process.env.VERDEL_BENCH_RESULTS;
  if (file) appendFileSync(file, JSON.stringify({ measure, ratio, target, upperBound }) + "\n");
}
