import type { ReactNode } from "react";

export interface TextRun {
  readonly text: string;
  readonly marked: boolean;
}

/**
 * The text cut into plain and marked runs: every occurrence of the trimmed
 * query, found without regard to case, from left to right without overlap.
 */
export function matchRuns(text: string, query: string): TextRun[] {
  const needle = query.trim().toLowerCase();
  if (needle === "") return [{ text, marked: false }];
  const haystack = text.toLowerCase();
  const runs: TextRun[] = [];
  let from = 0;
  for (let at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, from)) {
    if (at > from) runs.push({ text: text.slice(from, at), marked: false });
    runs.push({ text: text.slice(at, at + needle.length), marked: true });
    from = at + needle.length;
  }
  if (from < text.length || runs.length === 0) runs.push({ text: text.slice(from), marked: false });
  return runs;
}

export function highlightMatches(text: string, query: string): ReactNode {
  return matchRuns(text, query).map((run, i) => (run.marked ? <mark key={i}>{run.text}</mark> : run.text));
}
