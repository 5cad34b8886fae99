// Syntax colouring of the visible ranges. The library's own highlighter
// walks the top node's children one by one from the start of the document
// to the first visible one, so on a long document every keystroke paid for
// all the blocks above the screen. Here the walk starts at the first block
// the range touches, found by position through the balanced tree, and each
// block is coloured on its own: the cost follows the screen.

import { Prec, RangeSetBuilder } from "@codemirror/state";
import { Decoration, type DecorationSet, EditorView, ViewPlugin, type ViewUpdate } from "@codemirror/view";
import { HighlightStyle, syntaxTree } from "@codemirror/language";
import { type Highlighter, highlightTree } from "@lezer/highlight";
import type { Tree } from "@lezer/common";

/**
 * Calls `emit` with the style classes of `tree` over the given ranges (in
 * document order), as `highlightTree` gives them for the whole tree. The top
 * node carries no style of its own in the Markdown grammar, so nothing is
 * inherited from it into its children.
 */
export function highlightRanges(
  tree: Tree,
  highlighter: Highlighter,
  ranges: readonly { from: number; to: number }[],
  emit: (from: number, to: number, style: string) => void,
): void {
  for (const { from, to } of ranges) {
    for (let node = tree.topNode.childAfter(from); node && node.from < to; node = node.nextSibling) {
      const offset = node.from;
      highlightTree(
        node.toTree(),
        highlighter,
        (start, end, style) => emit(start + offset, end + offset, style),
        Math.max(from, node.from) - offset,
        Math.min(to, node.to) - offset,
      );
    }
  }
}

function viewportHighlighter(style: HighlightStyle) {
  return ViewPlugin.fromClass(
    class {
      decorations: DecorationSet;
      tree: Tree;
      // The end of the stretch decorated from a tree that stopped short of
      // the viewport; its marks are mapped until the parser reaches further.
      decoratedTo: number;
      private readonly marks = new Map<string, Decoration>();

      constructor(view: EditorView) {
        this.tree = syntaxTree(view.state);
        this.decorations = this.build(view);
        this.decoratedTo = view.viewport.to;
      }

      update(update: ViewUpdate): void {
        const tree = syntaxTree(update.state);
        const { viewport } = update.view;
        const decoratedTo = update.changes.mapPos(this.decoratedTo, 1);
        if (tree.length < viewport.to && tree.type === this.tree.type && decoratedTo >= viewport.to) {
          this.decorations = this.decorations.map(update.changes);
          this.decoratedTo = decoratedTo;
        } else if (tree !== this.tree || update.viewportChanged) {
          this.tree = tree;
          this.decorations = this.build(update.view);
          this.decoratedTo = viewport.to;
        }
      }

      build(view: EditorView): DecorationSet {
        const builder = new RangeSetBuilder<Decoration>();
        if (this.tree.length === 0) return builder.finish();
        highlightRanges(this.tree, style, view.visibleRanges, (from, to, cls) => {
          let mark = this.marks.get(cls);
          if (!mark) this.marks.set(cls, (mark = Decoration.mark({ class: cls })));
          builder.add(from, to, mark);
        });
        return builder.finish();
      }
    },
    { decorations: (plugin) => plugin.decorations },
  );
}

/**
 * Colours the syntax of the visible text with `style`; its marks are drawn
 * inside the other marks, as the library's highlighter's are.
 */
export function viewportHighlighting(style: HighlightStyle) {
  return [style.module ? EditorView.styleModule.of(style.module) : [], Prec.high(viewportHighlighter(style))];
}
