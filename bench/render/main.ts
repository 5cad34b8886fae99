import { runRenderBenchmark } from "./renderBench";

// The driver waits for the title to change and reads the result element.
const output = document.getElementById("result")!;
runRenderBenchmark().then(
  (result) => {
    output.textContent = JSON.stringify(result);
    console.log(`renderMarkdown ${result.renderMarkdownMs.toFixed(1)} ms, markdown-it ${result.markdownItMs.toFixed(1)} ms, ratio ${result.ratio.toFixed(2)}`);
    document.title = "done";
  },
  (error: unknown) => {
    output.textContent = JSON.stringify({ error: String(error) });
    document.title = "failed";
  },
);
