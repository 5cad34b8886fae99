// Page-side benchmark of the whole program: keystrokes typed into the
// running page's own main pane, so the time covers the editor, the
// workspace's handling of the change and the status bar's render. A bare
// editor with only the Markdown language, laid over the main pane at the same
// size, is typed into in turn as the baseline.
//
// Both type into the same parse state, a tree covering the whole document:
// the bare editor's parse is forced to the end, and so is the program's, or
// its background parser would stop 100 KB past the screen and every
// keystroke would spend its parse budget on catching up, work the baseline
// never does. Each editor has the keyboard focus while it is typed into, as
// a typed-into editor has, so both keep the page's selection in step.

import { EditorState, StateField } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { forceParsing } from "@codemirror/language";
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { benchDocument } from "./benchDocument";
import { overlayOver } from "../lib/overlay";

export type ProgramLayout = "source" | "live";

export interface ProgramBenchResult {
  readonly documentBytes: number;
  readonly lines: number;
  readonly keystrokes: number;
  /** Mean time of one keystroke in the program, by layout. */
  readonly program: Record<ProgramLayout, number>;
  /** Mean time of one keystroke in the bare editor, typed in turn with each layout. */
  readonly bare: Record<ProgramLayout, number>;
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

function nextFrame(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => resolve()));
}

// One trip through the task queue, so that the page's scheduled renders run.
function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

// The same forced measure the editor runs in its next animation frame.
function measureNow(view: EditorView): void {
  (view as unknown as { measure(): void }).measure();
}

function mainPane(): { view: EditorView; pane: HTMLElement } {
  const pane = document.querySelector<HTMLElement>(".editor-pane");
  const editor = pane?.querySelector<HTMLElement>(".cm-editor");
  const view = editor ? EditorView.findFromDOM(editor) : null;
  if (!pane || !view) throw new Error("the program's main pane was not found");
  return { view, pane };
}

async function chooseLayout(layout: ProgramLayout): Promise<void> {
  const select = document.querySelector<HTMLSelectElement>("select.view-select");
  if (!select) throw new Error("the layout choice was not found");
  // After the page's own pending renders, or the choice is undone by them.
  await sleep(100);
  select.value = layout;
  select.dispatchEvent(new Event("change", { bubbles: true }));
  await sleep(300);
  if (select.value !== layout) throw new Error(`the layout ${layout} could not be chosen`);
}

interface Extensions {
  readonly extension?: unknown;
  readonly inner?: unknown;
  readonly language?: { constructor: unknown };
}

// The program's language, found in its configuration: this bundle carries its
// own copy of the editor library, whose fields the program's state lacks.
// Some extensions name themselves as their `extension`; each is seen once.
function programLanguageField(
  extension: unknown,
  seen = new Set<unknown>(),
): StateField<{ context: ParseContextLike }> | null {
  if (!extension || typeof extension !== "object" || seen.has(extension)) return null;
  seen.add(extension);
  if (Array.isArray(extension)) {
    for (const item of extension) {
      const found = programLanguageField(item, seen);
      if (found) return found;
    }
    return null;
  }
  const { language, extension: inner1, inner: inner2 } = extension as Extensions;
  const languageClass = language?.constructor as { state?: StateField<{ context: ParseContextLike }> } | undefined;
  if (languageClass?.state) return languageClass.state;
  return programLanguageField(inner1, seen) ?? programLanguageField(inner2, seen);
}

interface ParseContextLike {
  readonly viewport: { from: number; to: number };
  updateViewport(viewport: { from: number; to: number }): boolean;
  work(budgetMs: number, upto?: number): boolean;
}

/** Parses the program's document to its end, as `forceParsing` does for the bare editor. */
function parseProgramFully(view: EditorView): void {
  const field = programLanguageField((view.state as unknown as { config: { base: unknown } }).config.base);
  if (!field) throw new Error("the program's language was not found");
  const context = view.state.field(field).context;
  const viewport = context.viewport;
  const end = view.state.doc.length;
  context.updateViewport({ from: 0, to: end });
  const done = context.work(60000, end);
  context.updateViewport(viewport);
  if (!done) throw new Error("the program's document could not be parsed to its end");
  view.dispatch({});
}

function statusCount(): string {
  return document.querySelector(".status-count")?.textContent ?? "";
}

const inputTarget = document.createElement("div");

// Run inside an input event, as typing is: the page then renders its
// response at once in a microtask, and no unrelated background task (such
// as the editor's parsing while idle) can slip into the time.
function asInput(action: () => void): void {
  inputTarget.addEventListener("input", action, { once: true });
  document.body.appendChild(inputTarget);
  inputTarget.dispatchEvent(new Event("input"));
  inputTarget.remove();
}

/** A typed character, timed until the status bar shows its count and the layout is measured. */
async function typeInProgram(view: EditorView, pos: number): Promise<number> {
  const before = statusCount();
  const start = performance.now();
  asInput(() =>
    view.dispatch({ changes: { from: pos, insert: "x" }, selection: { anchor: pos + 1 }, userEvent: "input.type" }),
  );
  // The page's response is rendered in a microtask; tasks are waited for
  // only should it ever be scheduled later.
  await Promise.resolve();
  for (let tries = 0; statusCount() === before && tries < 100; tries++) await nextTask();
  measureNow(view);
  return performance.now() - start;
}

function typeInBare(view: EditorView, pos: number): number {
  const start = performance.now();
  view.dispatch({ changes: { from: pos, insert: "x" }, selection: { anchor: pos + 1 }, userEvent: "input.type" });
  measureNow(view);
  return performance.now() - start;
}

function bareEditorOver(pane: HTMLElement, doc: string): EditorView {
  const parent = overlayOver(pane.getBoundingClientRect());
  const view = new EditorView({
    state: EditorState.create({ doc, extensions: markdown({ base: markdownLanguage }) }),
    parent,
  });
  forceParsing(view, view.state.doc.length, 10000);
  return view;
}

// The editor answers a focus change with an update of its own a moment
// later; it runs before the next keystroke is timed.
async function focusOn(view: EditorView): Promise<void> {
  view.focus();
  await sleep(20);
  await nextFrame();
}

const mean = (values: readonly number[]) => values.reduce((sum, v) => sum + v, 0) / values.length;

function middleLineEnd(view: EditorView): number {
  return view.state.doc.line(Math.floor(view.state.doc.lines / 2)).to;
}

export async function runProgramBenchmark(lines = 20000, keystrokes = 150, warmUp = 10): Promise<ProgramBenchResult> {
  const doc = benchDocument(lines);
  const { view, pane } = mainPane();
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: doc } });
  const program = { source: 0, live: 0 };
  const bare = { source: 0, live: 0 };
  for (const layout of ["source", "live"] as const) {
    await chooseLayout(layout);
    let programPos = middleLineEnd(view);
    view.dispatch({ selection: { anchor: programPos }, scrollIntoView: true });
    const baseline = bareEditorOver(pane, doc);
    let barePos = middleLineEnd(baseline);
    baseline.dispatch({ selection: { anchor: barePos }, scrollIntoView: true });
    // The code languages load on demand; give them time to arrive.
    await sleep(3000);
    parseProgramFully(view);
    await nextFrame();
    const programTimes: number[] = [];
    const bareTimes: number[] = [];
    try {
      // Turn by turn, so that load on the machine weighs on both alike.
      for (let i = 0; i < warmUp + keystrokes; i++) {
        await focusOn(view);
        const ours = await typeInProgram(view, programPos++);
        await nextFrame();
        await focusOn(baseline);
        const theirs = typeInBare(baseline, barePos++);
        await nextFrame();
        if (i < warmUp) continue;
        programTimes.push(ours);
        bareTimes.push(theirs);
      }
    } finally {
      baseline.dom.parentElement!.remove();
      baseline.destroy();
    }
    program[layout] = mean(programTimes);
    bare[layout] = mean(bareTimes);
  }
  return { documentBytes: new TextEncoder().encode(doc).length, lines, keystrokes, program, bare };
}

export interface ScalingBenchResult {
  readonly smallBytes: number;
  readonly largeBytes: number;
  readonly keystrokes: number;
  /** Mean time of one keystroke in the program's live layout, by document. */
  readonly smallMs: number;
  readonly largeMs: number;
}

/**
 * Keystrokes into the program's live layout, for one document, with its parse
 * complete as the background parser leaves it once it is done; a keystroke
 * before that is the jump into an unparsed region that bench/jump measures.
 */
async function typedInLiveLayout(doc: string, keystrokes: number, warmUp: number): Promise<number[]> {
  const { view } = mainPane();
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: doc } });
  let pos = middleLineEnd(view);
  view.dispatch({ selection: { anchor: pos }, scrollIntoView: true });
  await sleep(3000);
  parseProgramFully(view);
  await nextFrame();
  const times: number[] = [];
  for (let i = 0; i < warmUp + keystrokes; i++) {
    const ms = await typeInProgram(view, pos++);
    await nextFrame();
    if (i >= warmUp) times.push(ms);
  }
  return times;
}

/**
 * Whether a keystroke's cost follows the screen: the program's live layout
 * on a ~10 MB document against a ~10 KB one. The small document is typed
 * into before and after the large one, so that drifts in load weigh alike.
 */
export async function runScalingBenchmark(keystrokes = 60, warmUp = 10): Promise<ScalingBenchResult> {
  const small = benchDocument(200);
  const large = benchDocument(200000);
  await chooseLayout("live");
  const before = await typedInLiveLayout(small, keystrokes / 2, warmUp);
  const largeTimes = await typedInLiveLayout(large, keystrokes, warmUp);
  const after = await typedInLiveLayout(small, keystrokes / 2, warmUp);
  const bytes = (text: string) => new TextEncoder().encode(text).length;
  return {
    smallBytes: bytes(small),
    largeBytes: bytes(large),
    keystrokes,
    smallMs: mean([...before, ...after]),
    largeMs: mean(largeTimes),
  };
}
