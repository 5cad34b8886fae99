// Empty space under source lines, so that each line of the source pane stands
// beside its rendering in the live pane. The live pane's heights are measured
// for its viewport only; lines outside it get no spacer.

import { StateEffect, StateField, type Range } from "@codemirror/state";
import { Decoration, EditorView, WidgetType, type BlockInfo, type DecorationSet } from "@codemirror/view";

export interface SpacerEntry {
  /** Line number in the source pane, counted from 1. */
  readonly line: number;
  /** Extra pixels shown below that line. */
  readonly height: number;
}

/** The spacers for a source pane drawn at `scale` screen pixels per CSS pixel. */
export interface SpacerSet {
  readonly entries: readonly SpacerEntry[];
  readonly scale: number;
}

export const setSourceSpacers = StateEffect.define<SpacerSet>();

class SpacerWidget extends WidgetType {
  constructor(
    readonly height: number,
    readonly scale: number,
  ) {
    super();
  }

  eq(other: SpacerWidget): boolean {
    return other.height === this.height && other.scale === this.scale;
  }

  toDOM(): HTMLElement {
    const div = document.createElement("div");
    div.className = "cm-source-spacer";
    div.style.height = `${this.height}px`;
    div.setAttribute("aria-hidden", "true");
    return div;
  }

  // The editor keeps the heights of undrawn content in screen pixels. A
  // spacer counted at its CSS height in a zoomed pane would put every line
  // below it off by the difference until it is drawn, and the pane would be
  // scrolled by those wrong heights.
  get estimatedHeight(): number {
    return this.height * this.scale;
  }

  ignoreEvent(): boolean {
    return false;
  }
}

function spacerDecorations({ entries, scale }: SpacerSet, doc: EditorView["state"]["doc"]): DecorationSet {
  const ranges: Range<Decoration>[] = [];
  const sorted = entries
    .filter((e) => e.height > 0 && e.line >= 1 && e.line <= doc.lines)
    .sort((a, b) => a.line - b.line);
  for (const entry of sorted) {
    const widget = Decoration.widget({ widget: new SpacerWidget(entry.height, scale), block: true, side: 1 });
    ranges.push(widget.range(doc.line(entry.line).to));
  }
  return Decoration.set(ranges);
}

export const sourceSpacerField = StateField.define<DecorationSet>({
  create: () => Decoration.none,
  update(spacers, tr) {
    let next = spacers.map(tr.changes);
    for (const effect of tr.effects) {
      if (effect.is(setSourceSpacers)) next = spacerDecorations(effect.value, tr.state.doc);
    }
    return next;
  },
  provide: (field) => EditorView.decorations.from(field),
});

/**
 * The extra height of each line of the live pane's viewport that the source
 * pane also has, against the source pane's line height `lineHeight`. A block
 * that covers several lines (a table drawn as one widget) gives all its extra
 * height to its last line. Heights are in the editor's measuring pixels; `scale`
 * turns them into the CSS pixels of the zoomed source pane.
 */
export function spacerEntries(live: EditorView, sourceLines: number, lineHeight: number, scale: number): SpacerEntry[] {
  const doc = live.state.doc;
  const { from, to } = live.viewport;
  const first = doc.lineAt(from).number;
  const last = Math.min(doc.lineAt(to).number, sourceLines);
  const entries: SpacerEntry[] = [];
  let block: BlockInfo | null = null;
  for (let k = first; k <= last; k++) {
    const line = doc.line(k);
    if (!block || line.from > block.to) block = live.lineBlockAt(line.from);
    const firstCovered = block.from < line.from ? doc.lineAt(block.from).number : k;
    const lastCovered = block.to > line.to ? doc.lineAt(block.to).number : k;
    let extra: number;
    if (firstCovered === lastCovered) extra = block.height - lineHeight;
    else if (k === lastCovered) extra = block.height - (lastCovered - firstCovered + 1) * lineHeight;
    else extra = 0;
    entries.push({ line: k, height: extra > 1 ? extra / scale : 0 });
  }
  return entries;
}

/** Each entry as its line, ":" and its height in whole pixels, joined by ",". */
export function spacerSignature(entries: readonly SpacerEntry[]): string {
  return entries.map((e) => `${e.line}:${Math.round(e.height)}`).join(",");
}
