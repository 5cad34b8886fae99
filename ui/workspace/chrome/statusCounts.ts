// Pure facts behind the status bar's cells.

import type { MessageKey } from "../../i18n";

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

/**
 * Words are the pieces of the trimmed text split at runs of white space, as
 * regular expressions define it (the ideographic space included), so a line
 * of Japanese without spaces is one word.
 */
export function countWords(text: string): number {
  const trimmed = text.trim();
  return trimmed === "" ? 0 : trimmed.split(/\s+/).length;
}

export interface DocumentCounts {
  /** UTF-16 code units, line breaks included. */
  readonly chars: number;
  readonly words: number;
}

export function documentCounts(text: string): DocumentCounts {
  return { chars: text.length, words: countWords(text) };
}

export interface SaveFacts {
  readonly saving: boolean;
  readonly activeDirty: boolean;
  readonly currentPath: string | null;
}

/** The save-state cell: a save in flight first, then unsaved edits, then whether there is a file at all. */
export function saveStateKey({ saving, activeDirty, currentPath }: SaveFacts): MessageKey {
  if (saving) return "status.saving";
  if (activeDirty) return "status.unsaved";
  return currentPath ? "status.saved" : "status.noTarget";
}

/** The text zoom factor as a whole percentage. */
export function zoomPercent(zoom: number): number {
  return Math.round(zoom * 100);
}
