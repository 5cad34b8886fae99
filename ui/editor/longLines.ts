// A document with a very long line is shown as plain text without wrapping:
// a wrapped line, and the live view's marks over it, are laid out whole on
// every change, and the Markdown parse reads a paragraph in one piece, so
// the window would stall for as long as the line is long.

import type { Text } from "@codemirror/state";
import type { EditorOptions } from "./editorSlots";
import { imageDataEndAt, imageDataStart } from "./imageDataPills";

/** The longest line, in UTF-16 code units, still wrapped and drawn as the live view. */
export const drawnLineLimit = 50_000;

/**
 * The drawn length of a line, counted no further than one past the limit:
 * that is enough to know the line is too long, so a long line of prose is
 * read only as far as the limit rather than searched to its end for image
 * data. Embedded image data is drawn as one small pill, so it does not count.
 */
function drawnLength(line: string): number {
  if (line.length <= drawnLineLimit) return line.length;
  let drawn = 0;
  for (let pos = 0; pos < line.length;) {
    // Image data that starts further on than the limit allows comes too late to matter.
    const room = drawnLineLimit - drawn;
    const found = line.slice(pos, pos + room + imageDataStart.length).indexOf(imageDataStart);
    if (found < 0) return Math.min(drawn + line.length - pos, drawnLineLimit + 1);
    drawn += found;
    const end = imageDataEndAt(line, pos + found);
    if (end < 0) {
      drawn += 1;
      pos += found + 1;
    } else {
      pos = end;
    }
  }
  return drawn;
}

// By text piece: pieces hold whole lines, and an edit shares every untouched
// piece with the text before it, so only the pieces on its path are read.
const longestOfPiece = new WeakMap<Text, number>();

/**
 * The length of the longest line of `text` as the editor lays it out; a
 * line past the limit counts as one character past it.
 */
export function longestDrawnLine(text: Text): number {
  const known = longestOfPiece.get(text);
  if (known !== undefined) return known;
  let longest = 0;
  if (text.children) {
    for (const child of text.children) longest = Math.max(longest, longestDrawnLine(child));
  } else {
    for (const lines = text.iterLines(); !lines.next().done;) longest = Math.max(longest, drawnLength(lines.value));
  }
  longestOfPiece.set(text, longest);
  return longest;
}

const tooLongInPiece = new WeakMap<Text, boolean>();

/**
 * Whether `text` has a line too long to wrap or draw as the live view. A
 * piece no longer than the limit cannot hold such a line, so the lines of a
 * document of ordinary lines are never read.
 */
export function tooLongToDraw(text: Text): boolean {
  if (text.length <= drawnLineLimit) return false;
  let tooLong = tooLongInPiece.get(text);
  if (tooLong === undefined) {
    tooLong = text.children ? text.children.some(tooLongToDraw) : longestDrawnLine(text) > drawnLineLimit;
    tooLongInPiece.set(text, tooLong);
  }
  return tooLong;
}

/** The options the editor shows `doc` with: as plain text, unwrapped, when a line is too long. */
export function drawableOptions(options: EditorOptions, doc: Text): EditorOptions {
  if (!tooLongToDraw(doc)) return options;
  return { ...options, livePreview: false, wordWrap: false, plainText: true };
}
