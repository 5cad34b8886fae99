// Double and triple clicks by the platform's word segmenter and by screen
// line, so that a double click in Japanese text without spaces selects one
// word rather than the whole run.

import { EditorSelection, SelectionRange } from "@codemirror/state";
import { EditorView, MouseSelectionStyle } from "@codemirror/view";

type UnitAt = (view: EditorView, pos: number, assoc: -1 | 1) => SelectionRange;

const platformSegmenter =
  typeof Intl.Segmenter === "function" ? new Intl.Segmenter(undefined, { granularity: "word" }) : null;

// Dragging asks for the same line over and over.
let cached: { segmenter: Intl.Segmenter; text: string; starts: readonly number[] } | null = null;

function segmentStarts(segmenter: Intl.Segmenter, text: string): readonly number[] {
  if (!cached || cached.segmenter !== segmenter || cached.text !== text) {
    cached = { segmenter, text, starts: Array.from(segmenter.segment(text), (s) => s.index) };
  }
  return cached.starts;
}

/**
 * The word segment of a non-empty line around `offset` (a position in the
 * line; `assoc` -1 when the click leans to the character before it), as
 * offsets into the line. Blanks and punctuation are segments of their own.
 */
export function wordSegmentAt(
  segmenter: Intl.Segmenter,
  text: string,
  offset: number,
  assoc: -1 | 1,
): { from: number; to: number } {
  let at = offset > 0 && offset < text.length && assoc < 0 ? offset - 1 : offset;
  at = Math.max(0, Math.min(text.length - 1, at));
  const starts = segmentStarts(segmenter, text);
  let i = starts.length - 1;
  while (starts[i] > at) i--;
  return { from: starts[i], to: i + 1 < starts.length ? starts[i + 1] : text.length };
}

function wordUnit(segmenter: Intl.Segmenter): UnitAt {
  return (view, pos, assoc) => {
    const line = view.state.doc.lineAt(pos);
    if (!line.length) return EditorSelection.cursor(pos);
    const { from, to } = wordSegmentAt(segmenter, line.text, pos - line.from, assoc);
    return EditorSelection.range(line.from + from, line.from + to);
  };
}

// The screen line, wrapping included, without its line break.
const screenLineUnit: UnitAt = (view, pos, assoc) => {
  const at = EditorSelection.cursor(pos, assoc);
  return EditorSelection.range(view.moveToLineBoundary(at, false).head, view.moveToLineBoundary(at, true).head);
};

function unitSelection(view: EditorView, press: MouseEvent, unitAt: UnitAt): MouseSelectionStyle {
  let start = view.posAndSideAtCoords({ x: press.clientX, y: press.clientY }, false);
  let startSelection = view.state.selection;
  return {
    update(update) {
      if (update.docChanged) {
        start = { pos: update.changes.mapPos(start.pos), assoc: start.assoc };
        startSelection = startSelection.map(update.changes);
      }
    },
    get(event, extend, multiple) {
      const cur = view.posAndSideAtCoords({ x: event.clientX, y: event.clientY }, false);
      let range = unitAt(view, cur.pos, cur.assoc);
      if (cur.pos !== start.pos && !extend) {
        const first = unitAt(view, start.pos, start.assoc);
        const from = Math.min(first.from, range.from);
        const to = Math.max(first.to, range.to);
        range = from < range.from ? EditorSelection.range(from, to) : EditorSelection.range(to, from);
      }
      if (extend) return startSelection.replaceRange(startSelection.main.extend(range.from, range.to));
      if (multiple) return startSelection.addRange(range);
      return EditorSelection.create([range]);
    },
  };
}

export const segmentMouseSelection = EditorView.mouseSelectionStyle.of((view, event) => {
  if (event.button !== 0) return null;
  const clicks = Math.min(event.detail, 3);
  const unitAt = clicks === 3 ? screenLineUnit : clicks === 2 && platformSegmenter ? wordUnit(platformSegmenter) : null;
  return unitAt && unitSelection(view, event, unitAt);
});
