// The live view's cost per keystroke and per screen of scrolling on a 1 MiB
// document, against the same editor without it, inside the running
// program's page:
//   bench/run.sh bench/live/run.mjs

import { openBench, ratioLine } from "../lib/page-bench.mjs";
import { reportRatio } from "../lib/results.mjs";

const bench = await openBench("bench/live/page.ts");
try {
  const result = await bench.call("runLiveBenchmark");
  if (result.error) throw new Error(result.error);
  console.log(`document: ${result.documentBytes} bytes, median of ${result.rounds} rounds`);
  console.log(ratioLine("keystroke, live view vs without", result.keystroke.liveMs, result.keystroke.plainMs));
  console.log(ratioLine("scroll by one screen, live view vs without", result.scroll.liveMs, result.scroll.plainMs));
  reportRatio("scroll by one screen, live view vs without, 1 MB", result.scroll.ratio, 1.5);
} finally {
  await bench.close();
}
