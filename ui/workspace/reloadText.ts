// Putting a file's new content into a tab's editor state in place of what it
// showed: one undoable step that replaces only the stretch that differs,
// with the caret kept on its line and column as far as the new text has
// them.

import { isolateHistory } from "@codemirror/commands";
import { EditorSelection, type EditorState, type TransactionSpec } from "@codemirror/state";

/** The one replacement that turns `before` into `after`: the stretch between their common start and end. */
export function differingStretch(before: string, after: string): { from: number; to: number; insert: string } | null {
  if (before === after) return null;
  const shorter = Math.min(before.length, after.length);
  let start = 0;
  while (start < shorter && before.charCodeAt(start) === after.charCodeAt(start)) start++;
  let end = 0;
  while (
    end < shorter - start &&
    before.charCodeAt(before.length - 1 - end) === after.charCodeAt(after.length - 1 - end)
  ) {
    end++;
  }
  // A surrogate pair is never cut in two.
  if (start > 0 && isHighSurrogate(before.charCodeAt(start - 1))) start--;
  if (end > 0 && isLowSurrogate(before.charCodeAt(before.length - end))) end--;
  return { from: start, to: before.length - end, insert: after.slice(start, after.length - end) };
}

const isHighSurrogate = (code: number) => code >= 0xd800 && code <= 0xdbff;
const isLowSurrogate = (code: number) => code >= 0xdc00 && code <= 0xdfff;

/**
 * The transaction that shows `text` instead of the state's document. It is
 * an undo step of its own, so undo gives back exactly what was shown; null
 * when the texts are the same.
 */
export function reloadTransaction(state: EditorState, text: string): TransactionSpec | null {
  const change = differingStretch(state.doc.toString(), text);
  if (!change) return null;
  const head = state.selection.main.head;
  const line = state.doc.lineAt(head);
  const after = state.changes(change).apply(state.doc);
  const target = after.line(Math.min(line.number, after.lines));
  const anchor = target.from + Math.min(head - line.from, target.length);
  return {
    changes: change,
    selection: EditorSelection.cursor(anchor),
    annotations: isolateHistory.of("full"),
  };
}
