// Base64 image data in the text is shown as one small atomic pill, so the
// editor never lays out (or lets the caret wander through) the data itself.

import { Extension, Range, StateField, Text } from "@codemirror/state";
import { Decoration, DecorationSet, EditorView, WidgetType } from "@codemirror/view";

const imageDataPattern = /data:image\/([a-zA-Z0-9.+-]+);base64,[A-Za-z0-9+/=]{32,}/g;
const imageDataAt = new RegExp(imageDataPattern.source, "y");
/** What every run of embedded image data starts with. */
export const imageDataStart = "data:image/";

export interface ImageDataRun {
  readonly from: number;
  readonly to: number;
  /** The image type after "image/", such as "png". */
  readonly type: string;
}

/** The embedded image data runs of a text, `offset` added. */
export function imageDataRuns(text: string, offset = 0): ImageDataRun[] {
  if (!text.includes(imageDataStart)) return [];
  return Array.from(text.matchAll(imageDataPattern), (m) => ({
    from: offset + m.index,
    to: offset + m.index + m[0].length,
    type: m[1],
  }));
}

/** Where the run of embedded image data that starts at `from` ends, or -1 when none starts there. */
export function imageDataEndAt(text: string, from: number): number {
  imageDataAt.lastIndex = from;
  const match = imageDataAt.exec(text);
  return match ? from + match[0].length : -1;
}

class ImageDataPill extends WidgetType {
  constructor(readonly type: string) {
    super();
  }

  eq(other: ImageDataPill): boolean {
    return other.type === this.type;
  }

  // The pill stands for text: a click on it places the caret beside it, as a
  // click on the data itself would, instead of leaving the caret elsewhere.
  ignoreEvent(): boolean {
    return false;
  }

  toDOM(): HTMLElement {
    const pill = document.createElement("span");
    pill.className = "cm-image-data-pill";
    pill.textContent = `🖼 画像(${this.type})`;
    pill.title = "埋め込み画像データ（base64）";
    return pill;
  }
}

// Line by line from the document's own pieces, so that no copy of the whole
// text is made; `from` and `to` lie at line boundaries.
function pillsBetween(doc: Text, from: number, to: number): Range<Decoration>[] {
  const pills: Range<Decoration>[] = [];
  let pos = from;
  for (const lines = doc.iterRange(from, to); !lines.next().done; pos += lines.value.length) {
    if (lines.lineBreak) continue;
    for (const run of imageDataRuns(lines.value, pos)) {
      pills.push(Decoration.replace({ widget: new ImageDataPill(run.type) }).range(run.from, run.to));
    }
  }
  return pills;
}

// A run cannot span a line break, so after a change only the changed lines
// are searched again; the rest of the pills are mapped. The result is the
// same as searching the whole text, at a cost that does not grow with it.
const imageDataPillField = StateField.define<DecorationSet>({
  create: (state) => Decoration.set(pillsBetween(state.doc, 0, state.doc.length)),
  update(pills, tr) {
    if (!tr.docChanged) return pills;
    const doc = tr.state.doc;
    let next = pills.map(tr.changes);
    tr.changes.iterChangedRanges((_fromA, _toA, fromB, toB) => {
      const from = doc.lineAt(fromB).from;
      const to = doc.lineAt(toB).to;
      next = next.update({ filterFrom: from, filterTo: to, filter: () => false, add: pillsBetween(doc, from, to) });
    });
    return next;
  },
  provide: (field) => [
    EditorView.decorations.from(field),
    EditorView.atomicRanges.of((view) => view.state.field(field)),
  ],
});

export const imageDataPills: Extension = imageDataPillField;
