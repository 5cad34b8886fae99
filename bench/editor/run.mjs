// The configured editor against a bare Markdown editor on a 20,000-line
// document of about 1 MB, timed inside the running program's page:
//   bench/run.sh bench/editor/run.mjs

import { openBench, ratioLine } from "../lib/page-bench.mjs";

const bench = await openBench("bench/editor/page.ts");
try {
  const result = await bench.call("runEditorBenchmark");
  if (result.error) throw new Error(result.error);
  const { bare } = result.times;
  console.log(
    `document: ${result.lines} lines, ${result.documentBytes} bytes; ` +
      `${result.rounds} rounds, ${result.keystrokes} keystrokes each`,
  );
  for (const mode of ["source", "live"]) {
    const ours = result.times[mode];
    console.log(ratioLine(`${mode}: build the state`, ours.stateMs, bare.stateMs));
    console.log(ratioLine(`${mode}: build and show`, ours.shownMs, bare.shownMs));
    console.log(ratioLine(`${mode}: one keystroke`, ours.keystrokeMs, bare.keystrokeMs));
  }
} finally {
  await bench.close();
}
