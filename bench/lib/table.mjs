// Prints the ratios the benchmarks reported as one table:
//   node bench/lib/table.mjs RESULTS_FILE
// Measures with a target but no benchmark yet are listed as not measured.

import { existsSync, readFileSync } from "node:fs";

const unmeasured = [
  ["keystroke in the live layout, 10 MB vs 10 KB document", 1.3],
  ["key press to painted frame, real keys, live layout vs bare editor, 1 MB", 1.5],
  ["marks drawn within 2 frames after a jump into an unparsed region, 10 MB", 2],
  ["open a 10 MB file to the first interactive frame vs bare editor", 1.2],
  ["open a 100 MB file to the first interactive frame vs bare editor", 1.2],
  ["peak memory opening a 100 MB file vs bare editor", 1.5],
  ["keystroke on a 20 MB single-line file vs bare editor", 2],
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
  console.log(`${measure.padEnd(width)}  ${ratio.padStart(6)}  ${target.padStart(6)}  ${verdict}`);

console.log();
line("measure", "ratio", "target", "");
for (const { measure, ratio, target } of rows) {
  line(measure, ratio.toFixed(2), `≤ ${target}`, ratio <= target ? "meets" : "MISSES");
}
for (const [measure, target] of unmeasured) {
  if (!measured.has(measure)) line(measure, "—", target === null ? "—" : `≤ ${target}`, "not measured yet");
}
