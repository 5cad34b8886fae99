// Page side of the key-to-frame benchmark: real key events arrive through
// WebDriver; each is timed from its event's time stamp to the end of the
// first frame painted after it, in the program's main pane (live layout)
// and in a bare editor with only the Markdown language laid over it.

import { EditorState } from "@codemirror/state";
import { EditorView } from "@codemirror/view";
import { forceParsing } from "@codemirror/language";
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { benchDocument } from "../editor/benchDocument";
import { overlayOver } from "../lib/overlay";
import { mainView } from "../lib/programPage";

const latencies: number[] = [];
let bare: EditorView | null = null;

// The key's own time stamp, to the task that runs after the next frame is painted.
window.addEventListener(
  "keydown",
  (event) => {
    const pressed = event.timeStamp;
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => latencies.push(performance.now() - pressed);
      channel.port2.postMessage(null);
    });
  },
  true,
);

const middle = (view: EditorView) => view.state.doc.line(Math.floor(view.state.doc.lines / 2)).to;

/** Loads a ~1 MB document into the program's main pane and puts the caret in its middle. */
export async function prepareProgram(lines: number): Promise<number> {
  const view = mainView();
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: benchDocument(lines) } });
  view.dispatch({ selection: { anchor: middle(view) }, scrollIntoView: true });
  view.focus();
  await new Promise((resolve) => setTimeout(resolve, 3000));
  return view.state.doc.length;
}

/** Lays a bare editor with the same text over the main pane and focuses it. */
export async function prepareBare(lines: number): Promise<number> {
  const parent = overlayOver(document.querySelector<HTMLElement>(".editor-pane")!.getBoundingClientRect());
  bare = new EditorView({
    state: EditorState.create({ doc: benchDocument(lines), extensions: markdown({ base: markdownLanguage }) }),
    parent,
  });
  forceParsing(bare, bare.state.doc.length, 10000);
  bare.dispatch({ selection: { anchor: middle(bare) }, scrollIntoView: true });
  bare.focus();
  await new Promise((resolve) => setTimeout(resolve, 3000));
  return bare.state.doc.length;
}

/** The length of the program's text and of the bare editor's, to check that the keys landed. */
export function lengths(): { program: number; bare: number } {
  return { program: mainView().state.doc.length, bare: bare?.state.doc.length ?? 0 };
}

/** The latencies recorded since the last call, emptied. */
export function takeLatencies(): number[] {
  return latencies.splice(0);
}
