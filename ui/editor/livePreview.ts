import type { EditorState, Range } from "@codemirror/state";
import { syntaxTree, syntaxTreeAvailable } from "@codemirror/language";
import { Decoration, type DecorationSet, EditorView, ViewPlugin, type ViewUpdate } from "@codemirror/view";
import type { SyntaxNodeRef } from "@lezer/common";
import { readImageTag, readMarkdownImage, startsWithImageTag } from "./livePreviewImages";
import { treeCovering } from "./localSyntax";
import { BulletWidget, ImageWidget, TaskCheckboxWidget } from "./liveWidgets";
import "../styles/live.css";

/// The decorations of the live view for some ranges of a state: all of
/// them, and the hidden or replaced ones, which the editor treats as atomic.
export interface LiveDecorations {
  readonly decorations: DecorationSet;
  readonly atomic: DecorationSet;
}

const headingLines: Record<string, Decoration> = Object.fromEntries(
  [1, 2, 3, 4, 5, 6].map((level) => [`ATXHeading${level}`, Decoration.line({ class: `cm-lp-h${level}` })]),
);
const quoteLine = Decoration.line({ class: "cm-lp-quote" });
const ruleLine = Decoration.line({ class: "cm-lp-hr" });
const hidden = Decoration.replace({});
const bullet = Decoration.replace({ widget: new BulletWidget() });

const inlineMarks: Record<string, Decoration> = {
  StrongEmphasis: Decoration.mark({ class: "cm-lp-strong" }),
  Emphasis: Decoration.mark({ class: "cm-lp-em" }),
  InlineCode: Decoration.mark({ class: "cm-lp-code" }),
  Strikethrough: Decoration.mark({ class: "cm-lp-strike" }),
};
const linkMark = Decoration.mark({ class: "cm-lp-link" });

const hiddenMarks = new Set(["EmphasisMark", "CodeMark", "StrikethroughMark"]);

const ruleText = /^\s{0,3}([-*_])\s*(?:\1\s*){2,}$/;
const taskText = /^(\s*)([-*+])(\s+)(\[[ xX]\])/;
const bulletText = /^(\s*)([-*+])(\s)/;

/// Collects the pieces of one build. Replacing ranges go through `replace`,
/// which drops any that would cross a line break, since a view plugin may
/// not hide a line break.
class LiveBuilder {
  readonly styles: Range<Decoration>[] = [];
  readonly replaced: Range<Decoration>[] = [];
  private lastStyledLine = new Map<Decoration, number>();

  constructor(readonly state: EditorState) {}

  lineStyle(pos: number, style: Decoration): void {
    const line = this.state.doc.lineAt(pos);
    if (this.lastStyledLine.get(style) === line.number) return;
    this.lastStyledLine.set(style, line.number);
    this.styles.push(style.range(line.from));
  }

  mark(from: number, to: number, mark: Decoration): void {
    if (to > from) this.styles.push(mark.range(from, to));
  }

  replace(from: number, to: number, deco: Decoration): void {
    if (to > from && this.state.doc.lineAt(from).to >= to) this.replaced.push(deco.range(from, to));
  }

  hideWithSpace(from: number, to: number): void {
    this.replace(from, this.state.sliceDoc(to, to + 1) === " " ? to + 1 : to, hidden);
  }

  finish(): LiveDecorations {
    // Constructs of both passes may claim the same text (a task box that
    // is also link text); the first one to start wins.
    const replaced = this.replaced.sort((a, b) => a.from - b.from || b.to - a.to);
    const kept: Range<Decoration>[] = [];
    for (const range of replaced) {
      const last = kept[kept.length - 1];
      if (last && range.from < last.to) continue;
      // Marks hidden side by side ("](url)", "***") make one run, so that
      // the caret crosses them in one step instead of stopping unseen
      // between them.
      if (last && range.from === last.to && last.value === hidden && range.value === hidden) {
        kept[kept.length - 1] = hidden.range(last.from, range.to);
      } else {
        kept.push(range);
      }
    }
    return {
      decorations: Decoration.set([...this.styles, ...kept], true),
      atomic: Decoration.set(kept, true),
    };
  }
}

// Addresses and their marks are hidden only inside a link; elsewhere (a
// bare address, an autolink, a reference definition) the address is all
// the reader has, so it stays visible.
function insideLink(node: SyntaxNodeRef): boolean {
  const parent = node.node.parent;
  return parent !== null && parent.name === "Link";
}

/// Tree pass: returns false for nodes whose children must not be visited.
function decorateNode(b: LiveBuilder, node: SyntaxNodeRef, act: boolean): boolean {
  const { name, from, to } = node;
  switch (name) {
    case "Image":
      if (act) {
        const image = readMarkdownImage(b.state.sliceDoc(from, to));
        b.replace(from, to, Decoration.replace({ widget: new ImageWidget(image.url, image.alt, null) }));
      }
      return false;
    case "HTMLTag":
    case "HTMLBlock":
      return !decorateImageTag(b, node, act);
    case "Table":
      return false;
  }
  if (!act) return true;
  if (name in headingLines) b.lineStyle(from, headingLines[name]);
  else if (name in inlineMarks) b.mark(from, to, inlineMarks[name]);
  else if (hiddenMarks.has(name)) b.replace(from, to, hidden);
  else if (name === "HeaderMark") b.hideWithSpace(from, to);
  else if (name === "Escape") b.replace(from, from + 1, hidden);
  else if (name === "QuoteMark") {
    b.hideWithSpace(from, to);
    b.lineStyle(from, quoteLine);
  } else if (name === "Link" || name === "Autolink") b.mark(from, to, linkMark);
  else if (name === "LinkMark") {
    const parent = node.node.parent;
    if (parent && (parent.name === "Link" || parent.name === "Autolink")) b.replace(from, to, hidden);
  } else if (name === "URL") {
    if (insideLink(node)) b.replace(from, to, hidden);
    else if (node.node.parent?.name !== "Autolink") b.mark(from, to, linkMark);
  } else if (name === "LinkTitle" && insideLink(node)) b.replace(from, to, hidden);
  return true;
}

/// An `<img>` tag drawn as a picture. A tag opening an HTML block may be
/// followed by text lines in the same block; only the tag is replaced and
/// the lines after it stay text. Returns whether the node was taken.
function decorateImageTag(b: LiveBuilder, node: SyntaxNodeRef, act: boolean): boolean {
  // A tag that goes on past its first line could not be replaced anyway.
  const text = b.state.sliceDoc(node.from, Math.min(node.to, b.state.doc.lineAt(node.from).to));
  if (!startsWithImageTag(text)) return false;
  const tag = readImageTag(text);
  if (!tag) return false;
  if (act) {
    const widget = new ImageWidget(tag.url, tag.alt, tag.width);
    b.replace(node.from, node.from + tag.length, Decoration.replace({ widget }));
  }
  return true;
}

function decorateLine(b: LiveBuilder, from: number, text: string): void {
  if (ruleText.test(text)) {
    b.lineStyle(from, ruleLine);
    return;
  }
  const task = taskText.exec(text);
  if (task) {
    const marker = from + task[1].length;
    const end = from + task[0].length;
    const widget = new TaskCheckboxWidget(end - 3, /x/i.test(task[4]));
    b.replace(marker, end, Decoration.replace({ widget }));
    return;
  }
  const item = bulletText.exec(text);
  if (item) {
    const marker = from + item[1].length;
    b.replace(marker, marker + 1, bullet);
  }
}

/// Builds the live view's decorations for the given ranges (the visible
/// ones, in document order) from the text and the syntax tree alone.
export function buildLiveDecorations(
  state: EditorState,
  ranges: readonly { from: number; to: number }[],
): LiveDecorations {
  const b = new LiveBuilder(state);
  let doneTo = -1;
  for (const { from, to } of ranges) {
    // A node reaching back into the previous range was handled there.
    const handledBefore = doneTo;
    treeCovering(state, from, to).iterate({
      from,
      to,
      enter: (node) => decorateNode(b, node, node.from > handledBefore),
    });
    doneTo = to;
  }
  let lastLine = 0;
  for (const { from, to } of ranges) {
    for (let pos = from; pos <= to;) {
      const line = state.doc.lineAt(pos);
      if (line.number > lastLine) decorateLine(b, line.from, line.text);
      lastLine = line.number;
      pos = line.to + 1;
    }
  }
  return b.finish();
}

function visibleEnd(view: EditorView): number {
  const ranges = view.visibleRanges;
  return ranges.length ? ranges[ranges.length - 1].to : 0;
}

class LivePreviewPlugin {
  decorations: DecorationSet;
  atomic: DecorationSet;
  // Set while changes are only mapped (during a composition, or until the
  // parser catches up with an edit).
  private stale = false;

  constructor(view: EditorView) {
    ({ decorations: this.decorations, atomic: this.atomic } = buildLiveDecorations(view.state, view.visibleRanges));
  }

  update(update: ViewUpdate): void {
    const relevant =
      update.docChanged || update.viewportChanged || syntaxTree(update.state) !== syntaxTree(update.startState);
    if (update.view.compositionStarted) {
      // Rebuilding under an input method would redraw the text being
      // composed and break the composition.
      if (update.docChanged) {
        this.decorations = this.decorations.map(update.changes);
        this.atomic = this.atomic.map(update.changes);
      }
      this.stale ||= relevant;
      return;
    }
    if (update.docChanged && !syntaxTreeAvailable(update.state, visibleEnd(update.view))) {
      // The parser did not catch up with the edit in its time slice; built
      // now, the rest of the view would flash as raw text and its pictures
      // reload. The tree it delivers next rebuilds.
      this.decorations = this.decorations.map(update.changes);
      this.atomic = this.atomic.map(update.changes);
      this.stale = true;
      return;
    }
    if (!relevant && !this.stale) return;
    this.stale = false;
    ({ decorations: this.decorations, atomic: this.atomic } = buildLiveDecorations(
      update.state,
      update.view.visibleRanges,
    ));
  }
}

/// The live view's line styles, marks, hidden marks and inline widgets,
/// computed for the visible part of the document.
export const livePreviewDecorations = ViewPlugin.fromClass(LivePreviewPlugin, {
  decorations: (plugin) => plugin.decorations,
  provide: (plugin) => EditorView.atomicRanges.of((view) => view.plugin(plugin)?.atomic ?? Decoration.none),
});
