// renderMarkdown of a 1 MiB document against markdown-it alone with the same
// instance and options, timed inside the running program's page:
//   bench/run.sh bench/render/run.mjs

import { openBench, ratioLine } from "../lib/page-bench.mjs";
import { reportRatio } from "../lib/results.mjs";

const bench = await openBench("bench/render/page.ts");
try {
  const result = await bench.call("runRenderBenchmark");
  if (result.error) throw new Error(result.error);
  console.log(`document: ${result.documentBytes} bytes, median of ${result.rounds} rounds`);
  console.log(ratioLine("renderMarkdown vs markdown-it alone", result.renderMarkdownMs, result.markdownItMs));
  reportRatio("renderMarkdown vs markdown-it alone, 1 MB", result.ratio, 1.5);
} finally {
  await bench.close();
}
