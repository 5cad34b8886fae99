// A 5 MB paste of clipboard HTML, inside the running program's page:
//   bench/run.sh bench/paste/run.mjs
// 1. htmlToMarkdown on the page's thread against the engine's own parse of
//    the same HTML (the cost a paste would block the editor for);
// 2. a real paste of that HTML through the clipboard: the longest the page's
//    thread is kept busy while the worker converts, against (1).

import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { Key } from "selenium-webdriver";
import { waitFor } from "../../e2e/harness.mjs";
import { VIEW, chord } from "../../e2e/workspace-helpers.mjs";
import { openBench, ratioLine } from "../lib/page-bench.mjs";
import { reportRatio } from "../lib/results.mjs";

const bench = await openBench("bench/paste/page.ts");
const dir = mkdtempSync(join(tmpdir(), "verdel-paste-bench-"));
let owner;
try {
  const result = await bench.call("runPasteBenchmark");
  if (result.error) throw new Error(result.error);
  console.log(`clipboard HTML: ${result.htmlBytes} bytes, median of ${result.rounds} rounds`);
  console.log(ratioLine("htmlToMarkdown vs parsing alone", result.convertMs, result.parseMs));

  const html = await bench.call("benchHtmlText");
  writeFileSync(join(dir, "page.html"), html);
  writeFileSync(join(dir, "plain.txt"), html.replace(/<[^>]+>/g, " "));
  owner = spawn(
    resolve("build/verdel_clipboard_fill"),
    [`text/html=${join(dir, "page.html")}`, `text/plain=${join(dir, "plain.txt")}`],
    {
      stdio: ["ignore", "pipe", "inherit"],
    },
  );
  await new Promise((ready) => owner.stdout.once("data", ready));

  const { app } = bench;
  // Ticks every 5 ms; the longest gap between two is the longest the thread was busy.
  await app.exec(`const v = ${VIEW}; v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: "" } }); v.focus();
    window.pasteStall = { last: performance.now(), longest: 0, start: performance.now() };
    window.pasteTicker = setInterval(() => { const now = performance.now(); const s = window.pasteStall;
      s.longest = Math.max(s.longest, now - s.last); s.last = now; }, 5);`);
  await chord(app, Key.CONTROL, "v");
  await waitFor(
    () => app.exec(`return ${VIEW}.state.doc.length > 1000 && !document.querySelector(".cm-paste-converting");`),
    {
      timeout: 600000,
      interval: 200,
      message: "the converted paste",
    },
  );
  const stall = await app.exec(`clearInterval(window.pasteTicker); const s = window.pasteStall;
    return { longest: s.longest, total: performance.now() - s.start };`);
  console.log(`a real paste: converted and inserted after ${stall.total.toFixed(0)} ms`);
  console.log(
    ratioLine(
      "longest stall of the page while the worker converts vs converting on the page",
      stall.longest,
      result.convertMs,
    ),
  );
  reportRatio(
    "longest page stall during a 5 MB paste vs converting on the page",
    stall.longest / result.convertMs,
    0.25,
  );
} finally {
  owner?.kill();
  rmSync(dir, { recursive: true, force: true });
  await bench.close();
}
