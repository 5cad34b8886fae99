// The side-by-side layout's cost per keystroke and per screen of scrolling on
// a 1 MB document, against the live layout alone, inside the running
// program's page. Layouts take turns, so load on the machine weighs on both.
//
// A step is timed with all the frame work it causes run at once: animation
// frame requests made during the step (the editors' measuring, the source
// pane's realignment) are queued and then run in order, so the time is the
// work itself, not the wait for the next frame.

import { EditorView } from "@codemirror/view";
import { benchDocument } from "../editor/benchDocument";

type Layout = "live" | "both";

export interface LayoutsBenchResult {
  readonly documentBytes: number;
  readonly rounds: number;
  readonly keystroke: Record<Layout, number>;
  readonly scroll: Record<Layout, number>;
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

function viewIn(selector: string): EditorView | null {
  const editor = document.querySelector<HTMLElement>(`${selector} .cm-editor`);
  return editor ? EditorView.findFromDOM(editor) : null;
}

async function chooseLayout(layout: Layout): Promise<void> {
  const select = document.querySelector<HTMLSelectElement>("select.view-select");
  if (!select) throw new Error("the layout choice was not found");
  select.value = layout;
  select.dispatchEvent(new Event("change", { bubbles: true }));
  for (let i = 0; i < 100 && !!viewIn(".source-pane") !== (layout === "both"); i++) await sleep(50);
  if (!!viewIn(".source-pane") !== (layout === "both")) throw new Error(`the ${layout} layout did not show`);
  await sleep(1500);
}

/** Runs `step`, then every animation frame it and its frames asked for, and answers the time taken. */
function timedWithFrames(step: () => void): number {
  const queue: (FrameRequestCallback | null)[] = [];
  const request = window.requestAnimationFrame;
  const cancel = window.cancelAnimationFrame;
  window.requestAnimationFrame = (callback) => queue.push(callback);
  window.cancelAnimationFrame = (id) => {
    if (id > 0 && id <= queue.length) queue[id - 1] = null;
  };
  const start = performance.now();
  try {
    step();
    for (let i = 0; i < queue.length && i < 1000; i++) queue[i]?.(performance.now());
  } finally {
    window.requestAnimationFrame = request;
    window.cancelAnimationFrame = cancel;
  }
  return performance.now() - start;
}

function keystroke(main: EditorView, pos: number): number {
  return timedWithFrames(() =>
    main.dispatch({ changes: { from: pos, insert: "x" }, selection: { anchor: pos + 1 }, userEvent: "input.type" }),
  );
}

function scrollByScreen(main: EditorView): number {
  return timedWithFrames(() => {
    const scroller = main.scrollDOM;
    scroller.scrollTop += scroller.clientHeight;
    scroller.dispatchEvent(new Event("scroll"));
    const source = viewIn(".source-pane");
    // The follower's own scroll event, as the engine would send it.
    source?.scrollDOM.dispatchEvent(new Event("scroll"));
  });
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

export async function runLayoutsBenchmark(rounds = 6, keystrokes = 25, scrolls = 10): Promise<LayoutsBenchResult> {
  const doc = benchDocument(20000);
  const main = viewIn(".editor-pane");
  if (!main) throw new Error("the main pane was not found");
  main.dispatch({ changes: { from: 0, to: main.state.doc.length, insert: doc } });
  const times = {
    keystroke: { live: [] as number[], both: [] as number[] },
    scroll: { live: [] as number[], both: [] as number[] },
  };
  for (let round = 0; round < rounds; round++) {
    for (const layout of ["live", "both"] as const) {
      await chooseLayout(layout);
      const at = main.state.doc.line(1000 + round * 3000).to;
      main.dispatch({ selection: { anchor: at }, scrollIntoView: true });
      await sleep(300);
      await nextFrame();
      let pos = at;
      for (let i = 0; i < keystrokes; i++) {
        const ms = keystroke(main, pos++);
        await nextFrame();
        if (round > 0) times.keystroke[layout].push(ms);
      }
      for (let i = 0; i < scrolls; i++) {
        const ms = scrollByScreen(main);
        await nextFrame();
        await nextFrame();
        if (round > 0) times.scroll[layout].push(ms);
      }
    }
  }
  return {
    documentBytes: new TextEncoder().encode(doc).length,
    rounds: rounds - 1,
    keystroke: { live: median(times.keystroke.live), both: median(times.keystroke.both) },
    scroll: { live: median(times.scroll.live), both: median(times.scroll.both) },
  };
}
