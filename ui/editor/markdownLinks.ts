// Link and image destinations read by CommonMark's rules, with the reader
// the rendered output uses, so the live view agrees with the export.

import parseLinkDestination from "markdown-it/lib/helpers/parse_link_destination.mjs";

/// The destination starting at `pos` of `text` (after the "(" of a link):
/// an address in angle brackets, or one without blanks whose parentheses
/// are balanced. Backslash escapes and entities are resolved. Null when
/// none can be read there.
export function readDestination(text: string, pos: number): { url: string; end: number } | null {
  const result = parseLinkDestination(text, pos, text.length);
  return result.ok ? { url: result.str, end: result.pos } : null;
}

/// The end of a bracketed label that opens at `pos` (a "["): the index of
/// its closing "]", with nested brackets balanced and escaped ones skipped;
/// -1 when it does not close.
export function labelEnd(text: string, pos: number): number {
  let depth = 0;
  for (let i = pos; i < text.length; i++) {
    const ch = text[i];
    if (ch === "\\") i++;
    else if (ch === "[") depth++;
    else if (ch === "]" && --depth === 0) return i;
  }
  return -1;
}
