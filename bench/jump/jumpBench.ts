// Page side of the jump benchmark: after Ctrl+End into a stretch of a 10 MB
// document the parser has not reached, the frames are counted until every
// visible line is drawn as the live view, i.e. no heading, emphasis or link
// mark of the Markdown shows as text.

import { EditorView } from "@codemirror/view";
import { benchDocument } from "../editor/benchDocument";
import { mainView } from "../lib/programPage";

// Marks the live view hides: a heading's "## ", "**" of strong text, "](" of a link.
const rawMark = /^#{1,6} |\*\*\S|\]\(/;

let lastRaw = "";

function rawLinesOnScreen(view: EditorView): number {
  const box = view.scrollDOM.getBoundingClientRect();
  let raw = 0;
  for (const line of view.contentDOM.querySelectorAll<HTMLElement>(".cm-line")) {
    const rect = line.getBoundingClientRect();
    if (rect.bottom < box.top || rect.top > box.bottom) continue;
    if (rawMark.test(line.textContent ?? "")) {
      raw++;
      lastRaw = line.textContent ?? "";
    }
  }
  return raw;
}

/** Loads the document, the caret at its start; answers its length. */
export async function prepare(lines: number): Promise<number> {
  const view = mainView();
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: benchDocument(lines) } });
  view.dispatch({ selection: { anchor: 0 }, scrollIntoView: true });
  view.focus();
  await new Promise((resolve) => setTimeout(resolve, 1000));
  return view.state.doc.length;
}

/**
 * After the jump: frames until no raw mark is on screen, counted from the
 * first frame painted after the caret arrived at the end (the key's trip
 * through the driver is not the editor's); how many of them showed some, and
 * how many frames went by before the caret arrived.
 */
export async function framesUntilLive(
  limit = 600,
): Promise<{ frames: number; rawFrames: number; lastRaw: string; framesBefore: number }> {
  const view = mainView();
  let rawFrames = 0;
  let framesBefore = 0;
  for (let frames = 1; frames <= limit;) {
    await new Promise((resolve) => requestAnimationFrame(resolve));
    if (view.state.selection.main.head !== view.state.doc.length) {
      framesBefore++;
      continue;
    }
    if (rawLinesOnScreen(view) === 0) return { frames, rawFrames, lastRaw, framesBefore };
    rawFrames++;
    frames++;
  }
  return { frames: limit + 1, rawFrames, lastRaw, framesBefore };
}
