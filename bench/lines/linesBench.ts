// Page side of the one-long-line benchmark. Real key and pointer events
// arrive through WebDriver; each is timed from its event's time stamp to the
// task that runs after the first painted frame that shows its outcome.
// A bare editor is laid over the program's main pane, hidden while the
// program is typed into, so that both sides paint the same page.

import { EditorState, type Extension } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { overlayOver } from "../lib/overlay";
import { mainView, readThroughHost } from "../lib/programPage";

type Side = "program" | "bare";

const keyLatencies: Record<Side, number[]> = { program: [], bare: [] };
const pressLatencies: number[] = [];
let bare: EditorView | null = null;
let held: string | null = null;
// What the next press must bring to the screen; null when no press is timed.
let awaited: (() => boolean) | null = null;

function afterPaint(record: () => void): void {
  requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = record;
    channel.port2.postMessage(null);
  });
}

window.addEventListener(
  "keydown",
  (event) => {
    const pressed = event.timeStamp;
    const side: Side = bare && bare.dom.contains(event.target as Node) ? "bare" : "program";
    afterPaint(() => keyLatencies[side].push(performance.now() - pressed));
  },
  true,
);

// Looked at once a frame, before the frame is drawn: the first frame in
// which the outcome is there is the one that paints it.
window.addEventListener(
  "mousedown",
  (event) => {
    const outcome = awaited;
    if (!outcome) return;
    awaited = null;
    const pressed = event.timeStamp;
    const look = () =>
      requestAnimationFrame(() => {
        if (outcome()) afterPaint(() => pressLatencies.push(performance.now() - pressed));
        else look();
      });
    look();
  },
  true,
);

function overlay(): HTMLElement {
  if (!bare) throw new Error("no bare editor was made");
  return bare.dom.parentElement!;
}

/** What the program shows: its text's length, and whether it shows the long-line notice. */
export function shown(): { length: number; notice: boolean } {
  return { length: mainView().state.doc.length, notice: document.querySelector(".long-line-bar") !== null };
}

/** Times the next press until a menu is drawn open. */
export function expectMenu(): void {
  awaited = () => document.querySelector(".menubar .menu-popup") !== null;
}

/** Times the next press until the main pane shows a text of `length`. */
export function expectText(length: number): void {
  awaited = () => mainView().state.doc.length === length;
}

/** Reads a file through the host and keeps its text for `makeBare`; answers its length. */
export async function readFile(path: string): Promise<number> {
  const raw = await readThroughHost(path);
  held = raw;
  return raw.length;
}

/**
 * Lays a bare editor with the text `readFile` kept over the main pane, with
 * the caret at `anchor`: "markdown" has only the Markdown language, "plain"
 * nothing at all (no language, no wrapping). Answers after its first painted frame.
 */
export async function makeBare(kind: "markdown" | "plain", anchor: number): Promise<void> {
  if (held === null) throw new Error("no text was read");
  const extensions: Extension = kind === "markdown" ? markdown({ base: markdownLanguage }) : [];
  const parent = overlayOver(document.querySelector<HTMLElement>(".editor-pane")!.getBoundingClientRect());
  bare = new EditorView({ state: EditorState.create({ doc: held, extensions }), parent });
  held = null;
  bare.dispatch({ selection: { anchor }, scrollIntoView: true });
  await new Promise<void>((resolve) => afterPaint(resolve));
}

/** Puts the focus, with its caret where it was left, in one side; the other bare editor is hidden. */
export function focusSide(side: Side, anchor?: number): void {
  const view = side === "bare" ? bare! : mainView();
  if (bare) overlay().style.visibility = side === "bare" ? "visible" : "hidden";
  if (anchor !== undefined) view.dispatch({ selection: { anchor }, scrollIntoView: true });
  view.focus();
}

/** The length of the program's text and of the bare editor's, to check that the keys landed. */
export function lengths(): Record<Side, number> {
  return { program: mainView().state.doc.length, bare: bare?.state.doc.length ?? 0 };
}

/** The key latencies recorded since the last call, by side, emptied. */
export function takeKeyLatencies(): Record<Side, number[]> {
  return { program: keyLatencies.program.splice(0), bare: keyLatencies.bare.splice(0) };
}

let frames = { last: 0, longest: 0 };

/** Starts recording the longest time between two frames, until `longestFrame`. */
export function watchFrames(): void {
  const watched = { last: performance.now(), longest: 0 };
  frames = watched;
  const next = (now: number) => {
    if (frames !== watched) return;
    watched.longest = Math.max(watched.longest, now - watched.last);
    watched.last = now;
    requestAnimationFrame(next);
  };
  requestAnimationFrame(next);
}

/** The longest time between two frames since `watchFrames`, up to now. */
export function longestFrame(): number {
  const { last, longest } = frames;
  frames = { last: 0, longest: 0 };
  return Math.max(longest, performance.now() - last);
}

/** The press latencies recorded since the last call, emptied. */
export function takePressLatencies(): number[] {
  return pressLatencies.splice(0);
}
