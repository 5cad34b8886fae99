// Base64 image data in the text is shown as one small atomic pill, so the
// editor never lays out (or lets the caret wander through) the data itself.

import { Extension, Range, StateField, Text } from "@codemirror/state";
import { Decoration, DecorationSet, EditorView, WidgetType } from "@codemirror/view";

const imageDataPattern = /data:image\/([a-zA-Z0-9.+-]+);base64,[A-Za-z0-9+/=]{32,}/g;
const imageDataStart = "data:image/";

export interface ImageDataRun {
  readonly from: number;
  readonly to: number;
  /** The image type after "image/", such as "png". */
  readonly type: string;
}

/** The embedded image data runs of one line of text, `offset` added. */
export function imageDataRuns(text: string, offset = 0): ImageDataRun[] {
  if (!text.includes(imageDataStart)) return [];
  return Array.from(text.matchAll(imageDataPattern), (m) => ({
    from: offset + m.index,
    to: offset + m.index + m[0].length,
    type: m[1],
  }));
}

class ImageDataPill extends WidgetType {
  constructor(readonly type: string) {
    super();
  }

  eq(other: ImageDataPill): boolean {
    return other.type == this.type;
  }

  toDOM(): HTMLElement {
    const pill = document.createElement("span");
    pill.className = "cm-image-data-pill";
    pill.textContent = `🖼 画像(${this.type})`;
    pill.title = "埋め込み画像データ（base64）";
    return pill;
  }
}

function pillsInLines(doc: Text, first: number, last: number): Range<Decoration>[] {
  const pills: Range<Decoration>[] = [];
  let pos = doc.line(first).from;
  for (const text of doc.iterLines(first, last + 1)) {
    for (const run of imageDataRuns(text, pos)) {
      pills.push(Decoration.replace({ widget: new ImageDataPill(run.type) }).range(run.from, run.to));
    }
    pos += text.length + 1;
  }
  return pills;
}

// A run cannot span a line break, so after a change only the changed lines
// are searched again; the rest of the pills are mapped. The result is the
// same as searching the whole text, at a cost that does not grow with it.
const imageDataPillField = StateField.define<DecorationSet>({
  create: (state) => Decoration.set(pillsInLines(state.doc, 1, state.doc.lines)),
  update(pills, tr) {
    if (!tr.docChanged) return pills;
    const doc = tr.state.doc;
    let next = pills.map(tr.changes);
    tr.changes.iterChangedRanges((_fromA, _toA, fromB, toB) => {
      const first = doc.lineAt(fromB);
      const last = doc.lineAt(toB);
      next = next.update({
        filterFrom: first.from,
        filterTo: last.to,
        filter: () => false,
        add: pillsInLines(doc, first.number, last.number),
      });
    });
    return next;
  },
  provide: (field) => [
    EditorView.decorations.from(field),
    EditorView.atomicRanges.of((view) => view.state.field(field)),
  ],
});

export const imageDataPills: Extension = imageDataPillField;
