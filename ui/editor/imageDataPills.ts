// Base64 image data in the text is shown as one small atomic pill, so the
// editor never lays out (or lets the caret wander through) the data itself.

import { Extension, Range, RangeSet, StateEffect, StateField, Text } from "@codemirror/state";
import { Decoration, DecorationSet, EditorView, ViewPlugin, ViewUpdate, WidgetType } from "@codemirror/view";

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

// Characters searched when a state is made, and then per task in the
// background, until the whole text has been searched.
const scanSlice = 1_000_000;

/**
 * The pills of the text up to `scannedTo`, a line end. Past it the text has
 * not been searched yet; what of it is on screen is searched by the view.
 */
interface PillScan {
  readonly pills: DecorationSet;
  readonly scannedTo: number;
}

/** Searches the next slice of a text not yet searched through. */
export const scanMoreImageData = StateEffect.define<null>();

// The end of the line at `pos`, or `pos` when it is one.
const lineEndAt = (doc: Text, pos: number) => doc.lineAt(pos).to;

// Pills from `from` (a line end, or 0) on, to the line end after about a slice.
function scanOn(doc: Text, pills: DecorationSet, from: number): PillScan {
  const to = lineEndAt(doc, Math.min(doc.length, from + scanSlice));
  return { pills: pills.update({ add: pillsBetween(doc, from, to) }), scannedTo: to };
}

// A run cannot span a line break, so after a change only the changed lines
// are searched again; the rest of the pills are mapped. A large text is
// searched a slice when its state is made and the rest in the background,
// so that making the state does not read the whole text.
const imageDataPillField = StateField.define<PillScan>({
  create: (state) => scanOn(state.doc, Decoration.none, 0),
  update(scan, tr) {
    let { pills, scannedTo } = scan;
    if (tr.docChanged) {
      const doc = tr.state.doc;
      pills = pills.map(tr.changes);
      scannedTo = tr.changes.mapPos(scannedTo, 1);
      tr.changes.iterChangedRanges((_fromA, _toA, fromB, toB) => {
        if (fromB > scannedTo) return;
        const from = doc.lineAt(fromB).from;
        const to = lineEndAt(doc, toB);
        pills = pills.update({ filterFrom: from, filterTo: to, filter: () => false, add: pillsBetween(doc, from, to) });
        scannedTo = Math.max(scannedTo, to);
      });
    }
    if (tr.effects.some((effect) => effect.is(scanMoreImageData)) && scannedTo < tr.state.doc.length) {
      return scanOn(tr.state.doc, pills, scannedTo);
    }
    return pills === scan.pills && scannedTo === scan.scannedTo ? scan : { pills, scannedTo };
  },
});

// Searches the rest of the text a slice per task, and meanwhile gives pills
// to the visible lines not searched yet, so data is never drawn as text.
const unscannedPills = ViewPlugin.fromClass(
  class {
    pills: DecorationSet;
    private timer = -1;

    constructor(readonly view: EditorView) {
      this.pills = this.visiblePills();
      this.schedule();
    }

    update(update: ViewUpdate): void {
      const before = update.startState.field(imageDataPillField).scannedTo;
      const scan = update.state.field(imageDataPillField);
      if (update.docChanged || update.viewportChanged || scan.scannedTo !== before) this.pills = this.visiblePills();
      this.schedule();
    }

    private visiblePills(): DecorationSet {
      const { state } = this.view;
      const { scannedTo } = state.field(imageDataPillField);
      const pills: Range<Decoration>[] = [];
      // Whole lines, each searched once, none of them the field's.
      let next = scannedTo;
      for (const { from, to } of this.view.visibleRanges) {
        if (to <= next) continue;
        const end = lineEndAt(state.doc, to);
        for (const pill of pillsBetween(state.doc, Math.max(state.doc.lineAt(from).from, next), end)) pills.push(pill);
        next = end;
      }
      return Decoration.set(pills);
    }

    private schedule(): void {
      if (this.timer >= 0 || this.view.state.field(imageDataPillField).scannedTo >= this.view.state.doc.length) return;
      this.timer = window.setTimeout(() => {
        this.timer = -1;
        this.view.dispatch({ effects: scanMoreImageData.of(null) });
      });
    }

    destroy(): void {
      clearTimeout(this.timer);
    }
  },
  { decorations: (plugin) => plugin.pills },
);

export const imageDataPills: Extension = [
  imageDataPillField,
  unscannedPills,
  EditorView.decorations.from(imageDataPillField, (scan) => scan.pills),
  EditorView.atomicRanges.of((view) =>
    RangeSet.join([view.state.field(imageDataPillField).pills, view.plugin(unscannedPills)?.pills ?? Decoration.none]),
  ),
];
