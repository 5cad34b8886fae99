// Page-side benchmark: converting a large paste of clipboard HTML to Markdown
// against the engine parsing the same HTML alone, in the same run.

import { htmlToMarkdown } from "../../ui/editor/pasteHtml";
import { benchHtml } from "./benchHtml";

export interface PasteBenchResult {
  readonly htmlBytes: number;
  readonly rounds: number;
  readonly convertMs: number;
  readonly parseMs: number;
  /** The conversion's median time over the parse's. */
  readonly ratio: number;
}

function median(values: readonly number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function timed(work: () => unknown): number {
  const start = performance.now();
  work();
  return performance.now() - start;
}

export function runPasteBenchmark(htmlBytes = 5 * 1024 * 1024, rounds = 3): PasteBenchResult {
  const html = benchHtml(htmlBytes);
  const convert: number[] = [];
  const parse: number[] = [];
  for (let round = 0; round < rounds; round++) {
    convert.push(timed(() => htmlToMarkdown(html)));
    parse.push(timed(() => new DOMParser().parseFromString(html, "text/html").body.childElementCount));
  }
  const convertMs = median(convert);
  const parseMs = median(parse);
  return { htmlBytes: html.length, rounds, convertMs, parseMs, ratio: convertMs / parseMs };
}
