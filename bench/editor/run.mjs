// The configured editor against a bare Markdown editor on a 20,000-line
// document of about 1 MB, timed inside the running program's page; then
// keystrokes typed into the program's own main pane, through the workspace
// and the status bar, against the bare editor at the same size:
//   bench/run.sh bench/editor/run.mjs
// Then keystrokes into the program's live layout on a 10 MB document against
// a 10 KB one. Pass "editor", "program" or "scaling" to run only one.

import { openBench, ratioLine } from "../lib/page-bench.mjs";
import { reportRatio } from "../lib/results.mjs";

const only = process.argv[2];
const runs = (part) => only === undefined || only === part;
const bench = await openBench("bench/editor/page.ts");
try {
  if (runs("editor")) {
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
  if (runs("program")) {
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
  if (runs("scaling")) {
    const result = await bench.call("runScalingBenchmark");
    if (result.error) throw new Error(result.error);
    console.log(
      `scaling: ${result.keystrokes} keystrokes into the live layout, ${result.largeBytes} bytes against ${result.smallBytes}`,
    );
    console.log(ratioLine("program, live layout: one keystroke, 10 MB vs 10 KB", result.largeMs, result.smallMs));
    reportRatio("keystroke in the live layout, 10 MB vs 10 KB document", result.largeMs / result.smallMs, 1.3);
  }
} finally {
  await bench.close();
}
