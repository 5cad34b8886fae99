// What the main pane tells the workspace after each update, in a fixed order.

import { EditorState, Extension, Text } from "@codemirror/state";
import { EditorView, ViewUpdate } from "@codemirror/view";
import { FormatName, SyntaxTarget, activeFormatsAt, syntaxTargetAt } from "./formatState";
import { tooLongToDraw } from "./longLines";

export interface EditorReports {
  /**
   * The whole text after a change, as the editor's own immutable text: making
   * a string of a long document on every keystroke would cost more than the
   * edit itself, so receivers make one only when they need it.
   */
  onChange?(text: Text): void;
  onDocChange?(update: ViewUpdate): void;
  onGeometry?(): void;
  onCaretLine?(line: number, column: number): void;
  onActiveFormats?(formats: ReadonlySet<FormatName>): void;
  onSelInfo?(count: number): void;
  /** Reported only while the live view is on. */
  onSyntaxTarget?(target: SyntaxTarget): void;
  readonly livePreview?: boolean;
}

/** The main selection's head as a line and column, both counted from 1. */
export function caretLine(state: EditorState): { line: number; column: number } {
  const head = state.selection.main.head;
  const line = state.doc.lineAt(head);
  return { line: line.number, column: head - line.from + 1 };
}

/** Selected characters summed over all ranges. */
export function selectedCount(state: EditorState): number {
  return state.selection.ranges.reduce((sum, range) => sum + range.to - range.from, 0);
}

/**
 * The update listener. `current` is read on every update, so changed
 * callbacks need no reconfiguration. Caret reports are held back while an
 * input-method composition is in progress, so nothing reacts to half-composed
 * text; the first update after it reports again.
 */
export function editorReports(current: () => EditorReports): Extension {
  let heldBack = false;
  return EditorView.updateListener.of((update) => {
    const reports = current();
    const moved = update.docChanged || update.selectionSet;
    if (update.docChanged && reports.onChange) reports.onChange(update.state.doc);
    if (moved) reports.onDocChange?.(update);
    if (update.geometryChanged || update.docChanged) reports.onGeometry?.();
    if (update.view.compositionStarted) {
      heldBack ||= moved;
      return;
    }
    // A new configuration (the live view switched on) reports afresh, since
    // nothing was reported while it was off.
    const reconfigured = update.transactions.some((tr) => tr.reconfigured);
    if (!moved && !heldBack && !reconfigured) return;
    heldBack = false;
    reportCaretState(reports, update.state);
  });
}

/** Reports the caret of `state` as it stands, as after a move. */
export function reportCaretState(reports: EditorReports, state: EditorState): void {
  const head = state.selection.main.head;
  const { line, column } = caretLine(state);
  reports.onCaretLine?.(line, column);
  if (reports.onActiveFormats) reports.onActiveFormats(activeFormatsAt(state, head));
  reports.onSelInfo?.(selectedCount(state));
  // A text with a line too long to draw is shown without the live view,
  // whatever the setting says; the target would be the whole long line.
  if (reports.livePreview && reports.onSyntaxTarget && !tooLongToDraw(state.doc))
    reports.onSyntaxTarget(syntaxTargetAt(state, head));
}
