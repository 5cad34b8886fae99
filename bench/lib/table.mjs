// Prints the ratios the benchmarks reported as one table:
//   node bench/lib/table.mjs RESULTS_FILE
// Measures with a target but no benchmark yet are listed as not measured.

import { existsSync, readFileSync } from "node:fs";
import { formatRatio } from "./results.mjs";

const unmeasured = [
  ["keystroke in the live layout, 10 MB vs 10 KB document", 1.3],
  ["key press to painted frame, real keys, live layout vs bare editor, 1 MB", 1.5],
  ["marks drawn within 2 frames after a jump into an unparsed region, 10 MB", 2],
  ["open a 10 MB file to the first interactive frame vs bare editor", 1.2],
  ["open a 100 MB file to the first interactive frame vs bare editor", 1.2],
  ["peak memory opening a 100 MB file vs bare editor", 1.5],
];

const file = process.argv[2];
const rows =
  file && existsSync(file)
    ? readFileSync(file, "utf8")
        .split("\n")
        .filter(Boolean)
        .map((line) => JSON.parse(line))
    : [];
const measured = new Set(rows.map((row) => row.measure));

const width = Math.max(...[...rows.map((r) => r.measure), ...unmeasured.map(([m]) => m)].map((m) => m.length));
const line = (measure, ratio, target, verdict) =>
  console.log(`${measure.padEnd(width)}  ${ratio.padStart(8)}  ${target.padStart(6)}  ${verdict}`);

console.log();
line("measure", "ratio", "target", "");
// A row whose baseline did not finish holds an upper bound, and says why.
for (const { measure, ratio, target, upperBound } of rows) {
  const verdict = ratio <= target ? "meets" : "MISSES";
  line(
    measure,
    upperBound ? `< ${formatRatio(ratio)}` : formatRatio(ratio),
    `≤ ${target}`,
    upperBound ? `${verdict} (${upperBound})` : verdict,
  );
}
for (const [measure, target] of unmeasured) {
  if (!measured.has(measure)) line(measure, "—", target === null ? "—" : `≤ ${target}`, "not measured yet");
}
