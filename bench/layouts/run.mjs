// The side-by-side layout against the live layout alone on a 1 MB document,
// per keystroke and per screen of scrolling, in the running program:
//   bench/run.sh bench/layouts/run.mjs

import { openBench, ratioLine } from "../lib/page-bench.mjs";
import { reportRatio } from "../lib/results.mjs";

const bench = await openBench("bench/layouts/page.ts");
try {
  const result = await bench.call("runLayoutsBenchmark");
  if (result.error) throw new Error(result.error);
  console.log(`document: ${result.documentBytes} bytes, medians over ${result.rounds} rounds, layouts in turn`);
  console.log(ratioLine("keystroke, live + source vs live", result.keystroke.both, result.keystroke.live));
  console.log(ratioLine("scroll by one screen, live + source vs live", result.scroll.both, result.scroll.live));
  reportRatio("keystroke, live + source vs live, 1 MB", result.keystroke.both / result.keystroke.live, 1.6);
  reportRatio("scroll by one screen, live + source vs live, 1 MB", result.scroll.both / result.scroll.live, 2);
} finally {
  await bench.close();
}
