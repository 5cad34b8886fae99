// Page-side benchmark: the full renderMarkdown (parse, code languages,
// rendering, sanitising) against markdown-it alone with the same instance and
// options, on one document in the same run. Needs a DOM for the sanitiser.

import { markdownRenderer } from "../../ui/render/markdownRenderer";
import { renderMarkdown } from "../../ui/render/renderMarkdown";
import { benchDocument } from "./benchDocument";

export interface RenderBenchResult {
  readonly documentBytes: number;
  readonly rounds: number;
  readonly renderMarkdownMs: number;
  readonly markdownItMs: number;
  /** renderMarkdown's median time over markdown-it's. */
  readonly ratio: number;
}

function median(values: readonly number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function timed(work: () => unknown): Promise<number> {
  const start = performance.now();
  await work();
  return performance.now() - start;
}

export async function runRenderBenchmark(documentBytes = 1024 * 1024, rounds = 7): Promise<RenderBenchResult> {
  const text = benchDocument(documentBytes);
  // The first call loads the code languages and warms both paths up.
  await renderMarkdown(text);
  markdownRenderer.render(text);

  const full: number[] = [];
  const alone: number[] = [];
  for (let round = 0; round < rounds; round++) {
    // Alternating keeps drifts in engine state from favouring either side.
    full.push(await timed(() => renderMarkdown(text)));
    alone.push(await timed(() => markdownRenderer.render(text)));
  }
  const renderMarkdownMs = median(full);
  const markdownItMs = median(alone);
  return {
    documentBytes: new TextEncoder().encode(text).length,
    rounds,
    renderMarkdownMs,
    markdownItMs,
    ratio: renderMarkdownMs / markdownItMs,
  };
}
