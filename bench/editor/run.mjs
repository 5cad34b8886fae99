// The configured editor against a bare Markdown editor on a 20,000-line
// document of about 1 MB, timed inside the running program's page; then
// keystrokes typed into the program's own main pane, through the workspace
// and the status bar, against the bare editor at the same size:
//   bench/run.sh bench/editor/run.mjs
// Pass "program" or "editor" to run only one of the two.

import { openBench, ratioLine } from "../lib/page-bench.mjs";
import { reportRatio } from "../lib/results.mjs";

const only = process.argv[2];
const bench = await openBench("bench/editor/page.ts");
try {
  if (only !== "program") {
    const result = await bench.call("runEditorBenchmark");
    if (result.error) throw new Error(result.error);
    const { bare } = result.times;
    console.log(
      `document: ${result.lines} lines, ${result.documentBytes} bytes; ` +
        `${result.rounds} rounds of building; ${result.keystrokes} keystrokes each, typed in turn`,
    );
    for (const mode of ["source", "live"]) {
      const ours = result.times[mode];
      console.log(ratioLine(`${mode}: build the state`, ours.stateMs, bare.stateMs));
      console.log(ratioLine(`${mode}: build and show`, ours.shownMs, bare.shownMs));
      console.log(ratioLine(`${mode}: one keystroke`, ours.keystrokeMs, bare.keystrokeMs));
    }
  }
  if (only !== "editor") {
    const result = await bench.call("runProgramBenchmark");
    if (result.error) throw new Error(result.error);
    console.log(`program: ${result.keystrokes} keystrokes per layout, turn by turn with the bare editor`);
    for (const layout of ["source", "live"]) {
      console.log(ratioLine(`program, ${layout} layout: one keystroke`, result.program[layout], result.bare[layout]));
    }
    reportRatio(
      "keystroke in the program's live layout vs bare editor, 1 MB",
      result.program.live / result.bare.live,
      1.5,
    );
  }
} finally {
  await bench.close();
}
