// Page-side benchmark: one keystroke and one screen of scrolling in the main
// pane's configuration with the live view, against the same editor with its
// live-view and table-widget slots empty, on one ~1 MiB document in the same
// run. Both editors stand side by side, equally sized and visible.

import { forceParsing } from "@codemirror/language";
import { EditorView } from "@codemirror/view";
import { mainEditorExtensions } from "../../ui/editor/editorConfig";
import { liveViewSlot, tableWidgetSlot } from "../../ui/editor/editorSlots";
import liveCss from "../../ui/styles/live.css?inline";
import { benchDocument } from "../render/benchDocument";

export interface LiveBenchResult {
  readonly documentBytes: number;
  readonly rounds: number;
  readonly keystroke: { readonly liveMs: number; readonly plainMs: number; readonly ratio: number };
  readonly scroll: { readonly liveMs: number; readonly plainMs: number; readonly ratio: number };
}

function median(values: readonly number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const frame = () => new Promise((done) => requestAnimationFrame(done));

// Lets the background parser, image decoding and the real scroll events
// of the last step finish before the next measurement.
async function settle(): Promise<void> {
  await frame();
  await new Promise((done) => setTimeout(done, 60));
  await frame();
}

function makeEditor(parent: HTMLElement, doc: string, live: boolean): EditorView {
  const options = {
    theme: "light",
    showLineNumbers: false,
    wordWrap: true,
    livePreview: true,
    fontFamily: "sans-serif",
    fontSize: 15,
  };
  const view = new EditorView({ doc, parent, extensions: mainEditorExtensions(options, []) });
  if (!live) {
    view.dispatch({ effects: [liveViewSlot.compartment.reconfigure([]), tableWidgetSlot.compartment.reconfigure([])] });
  }
  return view;
}

/// A typed character: the update, the decorations it causes and the layout.
function keystroke(view: EditorView, at: number): number {
  const start = performance.now();
  view.dispatch({ changes: { from: at, insert: "x" }, selection: { anchor: at + 1 }, userEvent: "input.type" });
  void view.contentDOM.offsetHeight;
  const time = performance.now() - start;
  view.dispatch({ changes: { from: at, to: at + 1 }, selection: { anchor: at } });
  return time;
}

// The engine's clock counts whole milliseconds, about what one screen
// costs: a few screens in a row are timed together.
const screensTimed = 4;

/// One screen down at a time, `screensTimed` times: the editor's scroll
/// handling (measure, viewport, decorations, drawing) and the layout, run
/// synchronously by sending the scroll event the browser would send a moment
/// later. Answers the time of one screen.
function scrollScreen(view: EditorView): number {
  const scroller = view.scrollDOM;
  const start = performance.now();
  for (let i = 0; i < screensTimed; i++) {
    scroller.scrollTop += scroller.clientHeight;
    scroller.dispatchEvent(new Event("scroll"));
    void view.contentDOM.offsetHeight;
  }
  return (performance.now() - start) / screensTimed;
}

export async function runLiveBenchmark(documentBytes = 1024 * 1024, rounds = 21): Promise<LiveBenchResult> {
  const text = benchDocument(documentBytes);
  const style = document.createElement("style");
  style.textContent = liveCss;
  document.head.append(style);
  const stage = document.createElement("div");
  stage.style.cssText =
    "position:fixed;inset:0;z-index:10000;display:grid;grid-template-columns:1fr 1fr;background:#fff";
  document.body.append(stage);
  const panes = [true, false].map((live) => {
    const pane = document.createElement("div");
    pane.style.cssText = "height:100vh;min-width:0;overflow:hidden";
    stage.append(pane);
    return makeEditor(pane, text, live);
  });
  const [liveView, plainView] = panes;

  try {
    // Code languages load on demand and restart the parse when they arrive.
    await new Promise((done) => setTimeout(done, 2000));
    // The caret stands in a paragraph in the middle of the document.
    const middle = text.indexOf("Paragraph", text.length >> 1);
    const at = text.indexOf("link", middle);
    for (const view of panes) {
      view.dispatch({ selection: { anchor: at }, effects: EditorView.scrollIntoView(at, { y: "center" }) });
      // As after a finished background parse: the whole tree is there, so
      // no keystroke spends its parse budget on reaching the viewport.
      forceParsing(view, text.length, 60000);
    }
    await settle();

    const typed = { live: [] as number[], plain: [] as number[] };
    for (let round = 0; round < rounds; round++) {
      // Alternating keeps drifts in engine state from favouring either side.
      // The typed-in editor has the focus, as the parser only keeps
      // working in the background for a focused editor.
      for (const [view, times] of [
        [liveView, typed.live],
        [plainView, typed.plain],
      ] as const) {
        view.focus();
        await settle();
        times.push(keystroke(view, at));
        await settle();
      }
    }

    const scrolled = { live: [] as number[], plain: [] as number[] };
    for (let round = 0; round < rounds; round++) {
      // Each round scrolls into a part of the document not drawn before.
      const share = (round + 1) / (rounds + 2);
      for (const view of panes) {
        view.scrollDOM.scrollTop = Math.floor(view.scrollDOM.scrollHeight * share);
        view.scrollDOM.dispatchEvent(new Event("scroll"));
      }
      await settle();
      scrolled.live.push(scrollScreen(liveView));
      scrolled.plain.push(scrollScreen(plainView));
      await settle();
    }

    const summary = (live: number[], plain: number[]) => {
      const liveMs = median(live);
      const plainMs = median(plain);
      return { liveMs, plainMs, ratio: liveMs / plainMs };
    };
    return {
      documentBytes: new TextEncoder().encode(text).length,
      rounds,
      keystroke: summary(typed.live, typed.plain),
      scroll: summary(scrolled.live, scrolled.plain),
    };
  } finally {
    for (const view of panes) view.destroy();
    stage.remove();
    style.remove();
  }
}
