// Texts with their selection written in, as unit and end-to-end tests state
// them: "‸" is a caret, "⟨" and "⟩" enclose a selected range from its anchor
// to its head.

export const CARET = "‸";
export const OPEN = "⟨";
export const CLOSE = "⟩";

/**
 * The text without its marks, and each range as [anchor, head] in the
 * order the marks stand.
 * @param {string} marked
 * @returns {{ text: string, ranges: [anchor: number, head: number][] }}
 */
export function parseSelection(marked) {
  let text = "";
  /** @type {[number, number][]} */
  const ranges = [];
  let anchor = -1;
  for (const ch of marked) {
    if (ch === CARET) ranges.push([text.length, text.length]);
    else if (ch === OPEN) anchor = text.length;
    else if (ch === CLOSE) ranges.push([anchor, text.length]);
    else text += ch;
  }
  return { text, ranges };
}

/**
 * `text` with the ranges written in, each from its start to its end.
 * @param {string} text
 * @param {readonly { readonly from: number, readonly to: number }[]} ranges
 * @returns {string}
 */
export function markSelection(text, ranges) {
  /** @type {[number, string][]} */
  const marks = ranges.flatMap(({ from, to }) =>
    from === to
      ? [[from, CARET]]
      : [
          [from, OPEN],
          [to, CLOSE],
        ],
  );
  // From the end backwards, so each insertion leaves the earlier offsets in place.
  marks.sort((a, b) => b[0] - a[0]);
  let out = text;
  for (const [at, mark] of marks) out = out.slice(0, at) + mark + out.slice(at);
  return out;
}
