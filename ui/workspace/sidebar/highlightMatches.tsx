import type { ReactNode } from "react";

export interface TextRun {
  readonly text: string;
  readonly marked: boolean;
}

/**
 * The text lower-cased one character at a time, with where each lowered
 * code unit came from: a few characters change length when lower-cased
 * ("İ" becomes two code units), and marks must fall on the text as shown.
 */
function lowered(text: string): { haystack: string; origin: number[] } {
  let haystack = "";
  const origin: number[] = [];
  for (let at = 0; at < text.length;) {
    const char = String.fromCodePoint(text.codePointAt(at)!);
    const lower = char.toLowerCase();
    haystack += lower;
    for (let i = 0; i < lower.length; i++) origin.push(at);
    at += char.length;
  }
  origin.push(text.length);
  return { haystack, origin };
}

/**
 * The text cut into plain and marked runs: every occurrence of the trimmed
 * query, found without regard to case, from left to right without overlap.
 */
export function matchRuns(text: string, query: string): TextRun[] {
  const needle = query.trim().toLowerCase();
  if (needle === "") return [{ text, marked: false }];
  const { haystack, origin } = lowered(text);
  const runs: TextRun[] = [];
  let from = 0;
  let at = haystack.indexOf(needle);
  while (at >= 0) {
    const after = at + needle.length;
    const start = origin[at];
    const end = origin[after];
    // Marks cover whole characters of the text as shown.
    if (start >= from && end > start) {
      if (start > from) runs.push({ text: text.slice(from, start), marked: false });
      runs.push({ text: text.slice(start, end), marked: true });
      from = end;
    }
    at = haystack.indexOf(needle, after);
  }
  if (from < text.length || runs.length === 0) runs.push({ text: text.slice(from), marked: false });
  return runs;
}

export function highlightMatches(text: string, query: string): ReactNode {
  return matchRuns(text, query).map((run, i) => (run.marked ? <mark key={i}>{run.text}</mark> : run.text));
}
