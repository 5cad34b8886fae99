// Page side of the open benchmark: a file opened by the program, as a second
// launch asks it to, until the first frame that shows it and takes keys;
// against a bare editor with only the Markdown language given the same text.

import { EditorState } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { overlayOver } from "../lib/overlay";
import { mainView, readThroughHost } from "../lib/programPage";

const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));

// After the frame is painted: one trip through the task queue past it.
async function paintedFrame(): Promise<void> {
  await nextFrame();
  await new Promise<void>((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
}

let held: string | null = null;

/** Reads a file through the host and keeps its text for `openBare`; answers its length. */
export async function readFile(path: string): Promise<number> {
  const raw = await readThroughHost(path);
  held = raw;
  return raw.length;
}

/** Milliseconds from the request to the first painted frame showing the file in the program. */
export async function openInProgram(path: string, length: number): Promise<number> {
  const start = performance.now();
  window.dispatchEvent(new CustomEvent("verdel-host-event", { detail: { event: "open-file", payload: path } }));
  for (;;) {
    await nextFrame();
    const view = mainView();
    if (view.state.doc.length === length && view.contentDOM.querySelector(".cm-line")) break;
    if (performance.now() - start > 600000) throw new Error("the file did not open within 10 minutes");
  }
  await paintedFrame();
  return performance.now() - start;
}

/** Milliseconds from the text to the first painted frame of a bare editor showing it. */
export async function openBare(): Promise<number> {
  if (held === null) throw new Error("no text was read");
  const text = held;
  held = null;
  const parent = overlayOver(document.querySelector<HTMLElement>(".editor-pane")!.getBoundingClientRect());
  const start = performance.now();
  new EditorView({
    state: EditorState.create({ doc: text, extensions: markdown({ base: markdownLanguage }) }),
    parent,
  });
  await paintedFrame();
  return performance.now() - start;
}
