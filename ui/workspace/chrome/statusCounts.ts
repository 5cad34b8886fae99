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
    // Line by line, without joining them: a line break is white space.
    for (const lines = text.iterLines(); !lines.next().done;) words += countWords(lines.value);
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
