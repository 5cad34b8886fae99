// The reconfigurable slots of the editor panes: each holds what one property
// asks for and can be re-filled without rebuilding the state.

import { Compartment, Extension, StateEffect } from "@codemirror/state";
import { EditorView, lineNumbers } from "@codemirror/view";
import { editorFontTheme } from "./baseTheme";
import { imageDataPills } from "./imageDataPills";
import { livePreviewDecorations } from "./livePreview";
import { markdownSupport } from "./markdownSupport";
import { tableWidgets } from "./tableWidgets";
import { editorTheme } from "./themes";

/** The property values the slots are filled from. */
export interface EditorOptions {
  readonly theme: string;
  readonly showLineNumbers: boolean;
  readonly wordWrap: boolean;
  readonly livePreview: boolean;
  readonly fontFamily: string;
  readonly fontSize: number;
  /** Read the text without the Markdown language, whose parse would stall on it. */
  readonly plainText?: boolean;
}

export interface EditorSlot {
  readonly compartment: Compartment;
  content(options: EditorOptions): Extension;
}

function slot(content: (options: EditorOptions) => Extension): EditorSlot {
  return { compartment: new Compartment(), content };
}

// One gutter for every state, so re-filling the slot keeps it as it is.
const lineNumberGutter = lineNumbers();

export const themeSlot = slot((o) => editorTheme(o.theme));
export const lineNumberSlot = slot((o) => (o.showLineNumbers ? lineNumberGutter : []));
export const wrapSlot = slot((o) => (o.wordWrap ? EditorView.lineWrapping : []));
export const liveViewSlot = slot((o) => (o.livePreview ? livePreviewDecorations : []));
export const tableWidgetSlot = slot((o) => (o.livePreview ? tableWidgets : []));
export const fontSlot = slot((o) => editorFontTheme(o.fontFamily, o.fontSize));
export const languageSlot = slot((o) => (o.plainText ? [] : markdownSupport));
export const dataPillSlot = slot((o) => (o.livePreview ? [] : imageDataPills));

/** Every slot of the main pane. */
export const mainEditorSlots: readonly EditorSlot[] = [
  themeSlot,
  lineNumberSlot,
  wrapSlot,
  liveViewSlot,
  tableWidgetSlot,
  fontSlot,
  dataPillSlot,
  languageSlot,
];

/** The slots that follow `livePreview`, re-filled together. */
export const livePreviewSlots: readonly EditorSlot[] = [liveViewSlot, tableWidgetSlot, dataPillSlot];

export function filled(s: EditorSlot, options: EditorOptions): Extension {
  return s.compartment.of(s.content(options));
}

export function refill(slots: readonly EditorSlot[], options: EditorOptions): StateEffect<unknown>[] {
  return slots.map((s) => s.compartment.reconfigure(s.content(options)));
}
