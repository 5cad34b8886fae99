// Page-side editor benchmark: the configured main pane (as plain source and
// with the live view) against a bare editor with only the Markdown language,
// on one large document in the same run. Measures the time to build the state
// and show it, and the cost of one keystroke near the middle, typed into the
// editors in turn.

import { EditorState, Extension } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { forceParsing } from "@codemirror/language";
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { mainEditorExtensions } from "../../ui/editor/editorConfig";
import { editorReports } from "../../ui/editor/editorReports";
import { EditorOptions } from "../../ui/editor/editorSlots";
import { fontChoices } from "../../ui/editor/fonts";
import { benchDocument } from "./benchDocument";

export interface EditorTimes {
  /** Building the state alone (median). */
  readonly stateMs: number;
  /** Building the state and the view and measuring it once (median). */
  readonly shownMs: number;
  /** One typed character near the middle, with the measure after it (mean). */
  readonly keystrokeMs: number;
}

export type EditorName = "bare" | "source" | "live";

export interface EditorBenchResult {
  readonly documentBytes: number;
  readonly lines: number;
  readonly rounds: number;
  readonly keystrokes: number;
  readonly times: Record<EditorName, EditorTimes>;
}

const ignore = () => {};

// The workspace passes every callback; their own work is not the editor's.
const workspaceCallbacks = {
  onChange: ignore,
  onDocChange: ignore,
  onGeometry: ignore,
  onCaretLine: ignore,
  onActiveFormats: ignore,
  onSelInfo: ignore,
  onSyntaxTarget: ignore,
};

function configured(livePreview: boolean): () => Extension {
  const options: EditorOptions = {
    theme: "mono",
    showLineNumbers: false,
    wordWrap: true,
    livePreview,
    fontFamily: fontChoices[0].value,
    fontSize: 15,
  };
  return () =>
    mainEditorExtensions(
      options,
      editorReports(() => ({ ...workspaceCallbacks, livePreview })),
    );
}

const editors: Record<EditorName, () => Extension> = {
  bare: () => markdown({ base: markdownLanguage }),
  source: configured(false),
  live: configured(true),
};

function median(values: readonly number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function mean(values: readonly number[]): number {
  return values.reduce((sum, v) => sum + v, 0) / values.length;
}

function nextFrame(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => resolve()));
}

// The editor measures its layout in the next animation frame. Running that
// measure at once keeps the idle wait for the frame out of the figures; the
// method is the one the editor itself calls and is not part of its typings.
function measureNow(view: EditorView): void {
  (view as unknown as { measure(): void }).measure();
}

function timeBuilding(extensions: Extension, doc: string, parent: HTMLElement) {
  const stateStart = performance.now();
  EditorState.create({ doc, extensions });
  const stateMs = performance.now() - stateStart;

  const shownStart = performance.now();
  const view = new EditorView({ state: EditorState.create({ doc, extensions }), parent });
  measureNow(view);
  const shownMs = performance.now() - shownStart;
  view.destroy();
  return { stateMs, shownMs };
}

// A host of fixed size in which the editor scrolls, like the editor pane.
function editorHost(): HTMLElement {
  const parent = document.createElement("div");
  parent.style.cssText =
    "position:fixed;inset:0;z-index:2147483647;background:#fff;display:grid;" +
    "grid-template:minmax(0,1fr)/minmax(0,1fr)";
  document.body.appendChild(parent);
  return parent;
}

interface Typist {
  readonly view: EditorView;
  pos: number;
}

// Typing is timed on a fully parsed document with the caret in view.
function typist(extensions: Extension, doc: string): Typist {
  const view = new EditorView({ state: EditorState.create({ doc, extensions }), parent: editorHost() });
  forceParsing(view, view.state.doc.length, 10000);
  const pos = view.state.doc.line(Math.floor(view.state.doc.lines / 2)).to;
  view.dispatch({ selection: { anchor: pos }, scrollIntoView: true });
  return { view, pos };
}

/** One typed character near the middle, with the measure after it. */
function typeOne(typist: Typist): number {
  const { view, pos } = typist;
  const start = performance.now();
  view.dispatch({ changes: { from: pos, insert: "x" }, selection: { anchor: pos + 1 }, userEvent: "input.type" });
  measureNow(view);
  typist.pos = pos + 1;
  return performance.now() - start;
}

export async function runEditorBenchmark(lines = 20000, rounds = 5, keystrokes = 150): Promise<EditorBenchResult> {
  const doc = benchDocument(lines);
  const names = Object.keys(editors) as EditorName[];
  const built = new Map<EditorName, { state: number[]; shown: number[] }>(
    names.map((name) => [name, { state: [], shown: [] }]),
  );
  const parent = editorHost();
  try {
    // The first round warms up the engine, the code and the style sheets.
    for (let round = -1; round < rounds; round++) {
      // Alternating keeps drifts in engine state from favouring one editor.
      for (const name of names) {
        const times = timeBuilding(editors[name](), doc, parent);
        if (round < 0) continue;
        built.get(name)!.state.push(times.stateMs);
        built.get(name)!.shown.push(times.shownMs);
      }
    }
  } finally {
    parent.remove();
  }

  // All editors stay shown, one above the other, and are typed into in turn,
  // so that load on the machine weighs on each alike.
  const typists = names.map((name) => typist(editors[name](), doc));
  const typed = names.map((): number[] => []);
  try {
    await nextFrame();
    await nextFrame();
    const warmUp = 10;
    for (let i = 0; i < warmUp + keystrokes; i++) {
      for (const [n, t] of typists.entries()) {
        const ms = typeOne(t);
        if (i >= warmUp) typed[n].push(ms);
        await nextFrame();
      }
    }
  } finally {
    for (const { view } of typists) {
      view.dom.parentElement!.remove();
      view.destroy();
    }
  }
  const summary = (name: EditorName): EditorTimes => {
    const samples = built.get(name)!;
    return {
      stateMs: median(samples.state),
      shownMs: median(samples.shown),
      keystrokeMs: mean(typed[names.indexOf(name)]),
    };
  };
  return {
    documentBytes: new TextEncoder().encode(doc).length,
    lines,
    rounds,
    keystrokes,
    times: { bare: summary("bare"), source: summary("source"), live: summary("live") },
  };
}
