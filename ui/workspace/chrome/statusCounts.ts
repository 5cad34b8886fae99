// Pure facts behind the status bar's cells.

import type { Text } from "@codemirror/state";
import type { MessageKey } from "../../i18n";
import type { OutsideStatus } from "../diskVersions";

/** The build number, written like a date and a time; shown as it is in every language. */
export const BUILD_STAMP = "20261004-140030";
export const BUILD_STAMP_TITLE = "ビルド版数";

// No locale argument: counts follow the web view's own number format, not
// the interface language.
const countFormat = new Intl.NumberFormat();

/** A count with the digit grouping of the web view's default format (1,234). */
export function formatCount(n: number): string {
  return countFormat.format(n);
}

/** True for the UTF-16 code units that `\s` matches in regular expressions. */
export function isWhiteSpace(code: number): boolean {
  if (code <= 0x20) return code === 0x20 || (code >= 0x09 && code <= 0x0d);
  if (code < 0xa0) return false;
  return (
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

/**
 * Words are the pieces of the trimmed text split at runs of white space, as
 * regular expressions define it (the ideographic space included), so a line
 * of Japanese without spaces is one word. That is the number of runs without
 * white space, counted here without building the pieces.
 */
export function countWords(text: string): number {
  let words = 0;
  let inWord = false;
  for (let i = 0; i < text.length; i++) {
    const space = isWhiteSpace(text.charCodeAt(i));
    if (!space && !inWord) words++;
    inWord = !space;
  }
  return words;
}

// Word counts of the editor's text pieces. A piece never changes, and an edit
// shares every untouched piece with the text before it, so a recount after a
// keystroke only reads the few pieces on the path to the change.
const wordsOfPiece = new WeakMap<Text, number>();

/** From this length on, a piece is counted from the last such piece counted. */
export const longPieceLength = 1 << 16;

// A very long line makes a piece of its own, and a keystroke in it makes a new
// piece: counted afresh, the whole line would be read on every key.
let lastLongPiece: { text: string; words: number } | null = null;

const compareStep = 4096;

/** The length of the start `a` and `b` have in common, compared a stretch at a time. */
function commonStart(a: string, b: string): number {
  const most = Math.min(a.length, b.length);
  let same = 0;
  while (same + compareStep <= most && b.startsWith(a.slice(same, same + compareStep), same)) same += compareStep;
  while (same < most && a.charCodeAt(same) === b.charCodeAt(same)) same++;
  return same;
}

/** The length of the end `a` and `b` have in common, no longer than `most`. */
function commonEnd(a: string, b: string, most: number): number {
  let same = 0;
  while (
    same + compareStep <= most &&
    b.endsWith(a.slice(a.length - same - compareStep, a.length - same), b.length - same)
  )
    same += compareStep;
  while (same < most && a.charCodeAt(a.length - same - 1) === b.charCodeAt(b.length - same - 1)) same++;
  return same;
}

/**
 * The words of `after`, given that `before` has `wordsBefore`: only the
 * stretch between their common start and common end is counted again,
 * widened to white space on both sides so that no word is cut.
 */
export function wordsAfterEdit(before: string, wordsBefore: number, after: string): number {
  const start = commonStart(before, after);
  const end = commonEnd(before, after, Math.min(before.length, after.length) - start);
  let from = start;
  while (from > 0 && !isWhiteSpace(before.charCodeAt(from - 1))) from--;
  let toBefore = before.length - end;
  while (toBefore < before.length && !isWhiteSpace(before.charCodeAt(toBefore))) toBefore++;
  const toAfter = toBefore - before.length + after.length;
  // Texts with little in common are cheaper counted whole.
  if (toAfter - from > after.length / 2) return countWords(after);
  return wordsBefore - countWords(before.slice(from, toBefore)) + countWords(after.slice(from, toAfter));
}

function pieceWords(piece: Text): number {
  if (piece.length < longPieceLength) {
    // Line by line, without joining them: a line break is white space.
    let words = 0;
    for (const lines = piece.iterLines(); !lines.next().done;) words += countWords(lines.value);
    return words;
  }
  const text = piece.sliceString(0);
  const words = lastLongPiece ? wordsAfterEdit(lastLongPiece.text, lastLongPiece.words, text) : countWords(text);
  lastLongPiece = { text, words };
  return words;
}

/**
 * The words of the editor's text, the same count as `countWords` of its
 * string. A piece's lines are whole lines and pieces are separated by line
 * breaks, so no word spans two pieces.
 */
export function countTextWords(text: Text): number {
  const known = wordsOfPiece.get(text);
  if (known !== undefined) return known;
  let words = 0;
  if (text.children) {
    for (const child of text.children) words += countTextWords(child);
  } else {
    words = pieceWords(text);
  }
  wordsOfPiece.set(text, words);
  return words;
}

/**
 * The words of the editor's text as `countTextWords` gives them, provided
 * that about `limit` characters not counted before are enough to read;
 * undefined otherwise. What was read stays counted, so calls one after
 * another count a large text in slices.
 */
export function countTextWordsWithin(text: Text, limit: number): number | undefined {
  let left = limit;
  const count = (piece: Text): number | undefined => {
    const known = wordsOfPiece.get(piece);
    if (known !== undefined) return known;
    if (!piece.children) {
      if (left <= 0) return undefined;
      left -= piece.length;
      return countTextWords(piece);
    }
    let words = 0;
    for (const child of piece.children) {
      const counted = count(child);
      if (counted === undefined) return undefined;
      words += counted;
    }
    wordsOfPiece.set(piece, words);
    return words;
  };
  return count(text);
}

export interface DocumentCounts {
  /** UTF-16 code units, line breaks included. */
  readonly chars: number;
  /** Undefined while more than `limit` characters are left to count. */
  readonly words: number | undefined;
}

export function documentCounts(text: Text, limit = Infinity): DocumentCounts {
  return { chars: text.length, words: countTextWordsWithin(text, limit) };
}

export interface SaveFacts {
  readonly saving: boolean;
  readonly activeDirty: boolean;
  readonly currentPath: string | null;
  /** Why the last save failed, until one succeeds. */
  readonly saveFailure: string | null;
  /** The file changed under unsaved edits, or was deleted, on disk. */
  readonly outside?: OutsideStatus;
}

/**
 * The save-state cell: a save in flight first, then a failed save (until one
 * succeeds), then what happened to the file on disk, then unsaved edits,
 * then whether there is a file at all.
 */
export function saveStateKey({ saving, activeDirty, currentPath, saveFailure, outside }: SaveFacts): MessageKey {
  if (saving) return "status.saving";
  if (saveFailure !== null) return "status.saveFailed";
  if (outside === "deleted") return "disk.deleted";
  if (outside === "changed") return "disk.changed";
  if (activeDirty) return "status.unsaved";
  return currentPath ? "status.saved" : "status.noTarget";
}

/** The text zoom factor as a whole percentage. */
export function zoomPercent(zoom: number): number {
  return Math.round(zoom * 100);
}
