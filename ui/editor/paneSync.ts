// Keeping the live pane and the source pane of the side-by-side layout in
// step: edits and selections are copied across, the panes scroll together by
// line, and the source pane gets spacers so its lines stand beside their
// renderings.

import { Annotation, Transaction } from "@codemirror/state";
import type { EditorView, ViewUpdate } from "@codemirror/view";
import { spacerEntries, spacerSignature, type SpacerEntry } from "./sourceSpacers";

/** Carried by every change one pane copies into the other. */
export const mirroredChange = Annotation.define<boolean>();

const composing = (view: EditorView) => view.compositionStarted || view.composing;

/** A pane's own flag: its changes made during a composition still wait to be copied. */
export interface MirrorFlag {
  pending: boolean;
}

/**
 * Copies into `other` what `update` did in its pane. During a composition
 * nothing is copied; the first update after it copies the whole text once.
 * Answers true when that whole copy was made.
 */
export function mirrorToOtherPane(update: ViewUpdate, other: EditorView | null, flag: MirrorFlag): boolean {
  if (!other) return false;
  if (composing(update.view)) {
    flag.pending = true;
    return false;
  }
  if (flag.pending) {
    copyWhole(update.view, other, flag);
    return true;
  }
  if (update.transactions.length === 0) return false;
  if (update.transactions.some((tr) => tr.annotation(mirroredChange))) return false;
  // The panes hold the same text; anything else (a tab being swapped in)
  // is followed by a whole new text for the other pane.
  if (other.state.doc.length !== update.startState.doc.length) return false;
  other.dispatch({
    changes: update.docChanged ? update.changes : undefined,
    selection: update.state.selection,
    annotations: [mirroredChange.of(true), Transaction.addToHistory.of(false)],
  });
  return false;
}

/** Replaces the other pane's whole text and selection by this pane's. */
export function copyWhole(from: EditorView, to: EditorView, flag: MirrorFlag): void {
  flag.pending = false;
  to.dispatch({
    changes: { from: 0, to: to.state.doc.length, insert: from.state.doc },
    selection: from.state.selection,
    annotations: [mirroredChange.of(true), Transaction.addToHistory.of(false)],
  });
}

/**
 * The screen top of the element drawing the block that starts at `pos`, or
 * null when that block is not drawn.
 */
function drawnTop(view: EditorView, pos: number): number | null {
  if (pos < view.viewport.from || pos > view.viewport.to) return null;
  const { node, offset } = view.domAtPos(pos);
  let el: Node | null = node === view.contentDOM ? (node.childNodes[offset] ?? null) : node;
  while (el && el.parentNode !== view.contentDOM) el = el.parentNode;
  if (!(el instanceof HTMLElement) || view.posAtDOM(el, 0) !== pos) return null;
  return el.getBoundingClientRect().top;
}

/**
 * Scroll offsets are whole pixels of the zoomed pane, and the engine drops a
 * fraction rather than round it. Moving a pane that is already within a pixel
 * and a half on screen of its place would only start the two panes nudging
 * each other.
 */
function scrollPane(view: EditorView, offset: number, zoom: number): void {
  if (Math.abs(offset - view.scrollDOM.scrollTop) * zoom >= 1.5) view.scrollDOM.scrollTop = offset;
}

/**
 * Brings the line at the top of `from` to the top of `to`, at the same
 * distance from the scroller's top edge; `zoom` is the panes' text zoom.
 * Answers false when `from` has no position to sample.
 */
export function syncScroll(from: EditorView, to: EditorView, zoom: number): boolean {
  const box = from.scrollDOM.getBoundingClientRect();
  const top = from.documentTop;
  if (box.height === 0 || !Number.isFinite(top)) return false;
  const block = from.lineBlockAtHeight(box.top + 2 - top);
  const n = from.state.doc.lineAt(block.from).number;
  // Far down a long zoomed document the engine draws a line a pixel or two
  // away from where the editor's height map puts it; what is drawn counts.
  const d = (drawnTop(from, block.from) ?? block.top + top) - box.top;

  const target = to.state.doc.line(Math.min(n, to.state.doc.lines));
  const toBox = to.scrollDOM.getBoundingClientRect();
  // Heights are in screen pixels, the scroll offset in the zoomed pane's own.
  const scale = to.scaleY;
  const drawn = drawnTop(to, target.from);
  if (drawn !== null) {
    scrollPane(to, to.scrollDOM.scrollTop + Math.round((drawn - toBox.top - d) / scale), zoom);
    return true;
  }
  // A line not drawn yet is found by the height map; once the pane has drawn
  // it, the pane is placed again by what it drew.
  const documentOffset = to.documentTop - toBox.top + to.scrollDOM.scrollTop * scale;
  scrollPane(to, Math.round((to.lineBlockAt(target.from).top + documentOffset - d) / scale), zoom);
  return true;
}

export interface PaneSyncOptions {
  /** The text zoom in force. */
  zoom(): number;
  /** Spacers for the source pane, sent only when they changed. */
  setSpacers(entries: readonly SpacerEntry[]): void;
}

export interface PaneSync {
  attach(main: EditorView | null, source: EditorView | null): void;
  mainUpdated(update: ViewUpdate): void;
  sourceUpdated(update: ViewUpdate): void;
  mainScrolled(): void;
  sourceScrolled(): void;
  /** The source pane drew or measured its lines anew. */
  sourceMeasured(): void;
  /** Measures the live pane's viewport on the next frame and realigns the source pane. */
  alignSourceSpacers(): void;
  /** A new text in the source pane: its old spacers are gone. */
  sourceReplaced(): void;
  dispose(): void;
}

export function createPaneSync(options: PaneSyncOptions): PaneSync {
  let main: EditorView | null = null;
  let source: EditorView | null = null;
  const mainFlag: MirrorFlag = { pending: false };
  const sourceFlag: MirrorFlag = { pending: false };
  let syncing = false;
  // Whether the source pane was last placed after the live pane, so that it
  // is placed again once it has drawn the lines it was sent to.
  let sourceFollows = false;
  let syncRelease = 0;
  let alignFrame = 0;
  let lastSignature: string | null = null;
  let detach: (() => void) | null = null;

  function guarded(from: EditorView, to: EditorView): void {
    syncing = true;
    sourceFollows = from === main;
    syncScroll(from, to, options.zoom());
    cancelAnimationFrame(syncRelease);
    syncRelease = requestAnimationFrame(() => {
      syncing = false;
    });
  }

  function alignNow(): void {
    alignFrame = 0;
    if (!main || !source || composing(main) || composing(source)) return;
    // The editor's heights are in its own measuring pixels; the zoomed pane's
    // spacers are laid out in CSS pixels, which the editor relates by its scale.
    const entries = spacerEntries(main, source.state.doc.lines, source.defaultLineHeight, source.scaleY);
    const signature = spacerSignature(entries);
    if (signature !== lastSignature) {
      lastSignature = signature;
      options.setSpacers(entries);
    }
    // Heights in the live pane changed without a scroll (a picture loaded, a
    // table was drawn above the screen, the pane was resized): the source
    // pane follows again, which does nothing when it is still in step.
    guarded(main, source);
  }

  function alignSourceSpacers(): void {
    cancelAnimationFrame(alignFrame);
    alignFrame = requestAnimationFrame(alignNow);
  }

  // A composition that ends without a further change still has its text
  // copied once it is over.
  function watchCompositionEnd(view: EditorView, flag: MirrorFlag, other: () => EditorView | null): () => void {
    const ended = () =>
      setTimeout(() => {
        const target = other();
        if (flag.pending && target && !composing(view)) {
          copyWhole(view, target, flag);
          alignSourceSpacers();
        }
      });
    view.contentDOM.addEventListener("compositionend", ended);
    return () => view.contentDOM.removeEventListener("compositionend", ended);
  }

  return {
    attach(nextMain, nextSource) {
      if (nextMain === main && nextSource === source) return;
      detach?.();
      detach = null;
      main = nextMain;
      source = nextSource;
      mainFlag.pending = false;
      sourceFlag.pending = false;
      lastSignature = null;
      if (main && source) {
        const stops = [
          watchCompositionEnd(main, mainFlag, () => source),
          watchCompositionEnd(source, sourceFlag, () => main),
        ];
        detach = () => stops.forEach((stop) => stop());
        alignSourceSpacers();
      }
    },
    // Ordinary changes realign through the live pane's geometry report.
    mainUpdated(update) {
      if (mirrorToOtherPane(update, source, mainFlag)) alignSourceSpacers();
    },
    sourceUpdated(update) {
      if (mirrorToOtherPane(update, main, sourceFlag)) alignSourceSpacers();
    },
    mainScrolled() {
      if (main && source && !syncing) guarded(main, source);
      alignSourceSpacers();
    },
    sourceScrolled() {
      if (main && source && !syncing) guarded(source, main);
    },
    sourceMeasured() {
      if (main && source && sourceFollows && !composing(source)) guarded(main, source);
    },
    alignSourceSpacers,
    sourceReplaced() {
      lastSignature = null;
      alignSourceSpacers();
    },
    dispose() {
      detach?.();
      cancelAnimationFrame(alignFrame);
      cancelAnimationFrame(syncRelease);
    },
  };
}
