import {
  type EditorState,
  type Range,
  RangeSet,
  RangeValue,
  StateEffect,
  StateField,
  type Transaction,
} from "@codemirror/state";
import { syntaxTree, syntaxTreeAvailable } from "@codemirror/language";
import type { SyntaxNodeRef, Tree } from "@lezer/common";
import { Decoration, type DecorationSet, EditorView, ViewPlugin, type ViewUpdate, WidgetType } from "@codemirror/view";
import { leaveTextField } from "./leaveTextField";
import { treeCovering } from "./localSyntax";
import { findAncestor } from "./livePreviewSyntax";
import {
  type ParsedTable,
  cellStart,
  parseTableSource,
  renderCellMarkdown,
  rewrittenTable,
  tablePrefix,
  tableSourceLines,
  withoutColumn,
  withoutRow,
} from "./tableWidgetsText";

function tableLines(state: EditorState, table: { from: number; to: number }): { from: number; to: number } {
  return { from: state.doc.lineAt(table.from).from, to: state.doc.lineAt(table.to).to };
}

/// The lines of the table at `pos` (tried at pos, pos + 1 and pos - 1), or
/// null.
export function findTableRange(view: Pick<EditorView, "state">, pos: number): { from: number; to: number } | null {
  const { state } = view;
  const tree = syntaxTree(state);
  for (const candidate of [pos, pos + 1, pos - 1]) {
    if (candidate < 0 || candidate > state.doc.length) continue;
    const table = findAncestor(tree.resolveInner(candidate, 1), (node) => node.name === "Table");
    if (table) return tableLines(state, table);
  }
  return null;
}

/// A table drawn from its source lines, with buttons that delete a column
/// or a row by rewriting the source.
export class TableWidget extends WidgetType {
  constructor(readonly raw: string) {
    super();
  }

  eq(other: TableWidget): boolean {
    return other.raw === this.raw;
  }

  toDOM(view: EditorView): HTMLElement {
    const wrap = document.createElement("div");
    wrap.className = "cm-lp-tablewrap";
    const table = parseTableSource(this.raw);
    if (!table) {
      wrap.textContent = this.raw;
      return wrap;
    }
    const rewrite = (edit: (table: ParsedTable) => ParsedTable | null) => () => {
      const text = rewrittenTable(this.raw, edit);
      if (text === null) return;
      // Looked up at the table's first cell, past any indentation and quote marks.
      const range = findTableRange(view, view.posAtDOM(wrap) + tablePrefix(this.raw).length);
      // Written only over the very text the table was drawn from.
      if (!wrap.isConnected || !range || view.state.sliceDoc(range.from, range.to) !== this.raw) return;
      view.dispatch({ changes: { ...range, insert: text }, userEvent: "input" });
    };
    const columns = table.header.length;
    const cell = (tag: "th" | "td", text: string, column: number) => {
      const el = document.createElement(tag);
      el.innerHTML = renderCellMarkdown(text);
      const align = table.aligns[column];
      if (align) el.style.textAlign = align;
      return el;
    };

    const head = document.createElement("tr");
    head.append(gutterCell("th"));
    table.header.forEach((text, i) => {
      const th = cell("th", text, i);
      if (columns > 1)
        th.append(
          deleteButton(
            view,
            "col",
            "この列を削除",
            rewrite((t) => withoutColumn(t, i)),
          ),
        );
      head.append(th);
    });
    const thead = document.createElement("thead");
    thead.append(head);

    const tbody = document.createElement("tbody");
    table.rows.forEach((row, j) => {
      const tr = document.createElement("tr");
      const gutter = gutterCell("td");
      gutter.append(
        deleteButton(
          view,
          "row",
          "この行を削除",
          rewrite((t) => withoutRow(t, j)),
        ),
      );
      tr.append(gutter);
      for (let i = 0; i < columns; i++) tr.append(cell("td", row[i] ?? "", i));
      tbody.append(tr);
    });

    const el = document.createElement("table");
    el.className = "cm-lp-table";
    el.append(thead, tbody);
    wrap.append(el);
    wrap.addEventListener("mousedown", (event) => this.placeCaret(view, wrap, event));
    return wrap;
  }

  /// A press on a cell puts the caret at the start of that cell's text in
  /// the source, which the table then shows for editing. Presses on a
  /// link follow the link.
  private placeCaret(view: EditorView, wrap: HTMLElement, event: MouseEvent): void {
    const target = event.target as Element;
    if (event.button !== 0 || target.closest("a, button")) return;
    const cell = target.closest("td, th");
    const row = cell?.parentElement;
    if (!cell || !row || cell.classList.contains("cm-lp-tbl-gutter")) return;
    event.preventDefault();
    const column = [...row.children].indexOf(cell) - 1;
    const inBody = row.parentElement?.tagName === "TBODY";
    // Source lines: the header, the delimiter, then one per body row.
    const lineIndex = inBody ? [...row.parentElement!.children].indexOf(row) + 2 : 0;
    const { prefixes, bodies } = tableSourceLines(this.raw);
    if (lineIndex >= bodies.length) return;
    const start = view.posAtDOM(wrap);
    let offset = start;
    for (let i = 0; i < lineIndex; i++) offset += prefixes[i].length + bodies[i].length + 1;
    const pos = offset + prefixes[lineIndex].length + cellStart(bodies[lineIndex], column);
    if (pos > view.state.doc.length) return;
    view.dispatch({ selection: { anchor: pos }, scrollIntoView: true, userEvent: "select.pointer" });
    view.focus();
  }

  ignoreEvent(): boolean {
    return true;
  }
}

function gutterCell(tag: "th" | "td"): HTMLElement {
  const el = document.createElement(tag);
  el.className = "cm-lp-tbl-gutter";
  return el;
}

function deleteButton(view: EditorView, kind: "col" | "row", title: string, run: () => void): HTMLElement {
  const button = document.createElement("button");
  button.type = "button";
  button.className = `cm-lp-tbl-del ${kind}`;
  button.textContent = "×";
  button.title = title;
  button.addEventListener("mousedown", (event) => {
    event.preventDefault();
    event.stopPropagation();
    leaveTextField(view.dom);
  });
  button.addEventListener("click", (event) => {
    event.preventDefault();
    event.stopPropagation();
    run();
  });
  return button;
}

interface Span {
  readonly from: number;
  readonly to: number;
}

/// Marks the lines of one table in the set of the document's tables.
class TableSpan extends RangeValue {}
const tableSpan = new TableSpan();

/// The line ranges of the tables that meet `from`–`to`.
function findTables(state: EditorState, from: number, to: number, tree: Tree = syntaxTree(state)): Span[] {
  const tables: Span[] = [];
  tree.iterate({
    from,
    to,
    enter(node) {
      if (node.name === "Table") {
        tables.push(tableLines(state, node));
        return false;
      }
      return mayHoldTable(state, node, from, to);
    },
  });
  return tables;
}

// Tables sit only at the top or in quotes and lists, and every table has a
// pipe; skipping other blocks keeps the walk short.
function mayHoldTable(state: EditorState, node: SyntaxNodeRef, from: number, to: number): boolean {
  switch (node.name) {
    case "Document":
      return true;
    case "Blockquote":
    case "BulletList":
    case "OrderedList":
    case "ListItem":
      return state.sliceDoc(Math.max(node.from, from), Math.min(node.to, to)).includes("|");
    default:
      return false;
  }
}

/// From the top-level block before `from` to the one after `to`: an edit
/// can turn the line above into a table's header or end a block below.
function blocksAround(tree: Tree, from: number, to: number): Span {
  // Past the parsed end there are no blocks yet; the parser's later steps
  // bring that stretch in.
  if (from >= tree.length) return { from, to };
  const top = tree.topNode;
  const first = top.childBefore(from);
  const before = first ? top.childBefore(first.from) : null;
  const last = top.childAfter(to);
  const after = last ? top.childAfter(last.to) : null;
  return { from: (before ?? first)?.from ?? from, to: (after ?? last)?.to ?? to };
}

/// The stretches of the new document whose tables may differ after the
/// transaction: the blocks around each change, in the old tree and in the
/// new one (a fence opened or closed moves where blocks end), and what the
/// parser has reached since. Null when only a walk of everything will do.
function changedRegions(tr: Transaction): Span[] | null {
  if (tr.reconfigured) return null;
  const before = syntaxTree(tr.startState);
  const after = syntaxTree(tr.state);
  const { changes } = tr;
  const regions: Span[] = [];
  changes.iterChangedRanges((fromA, toA, fromB, toB) => {
    const old = blocksAround(before, fromA, toA);
    const now = blocksAround(after, fromB, toB);
    regions.push({
      from: Math.min(now.from, changes.mapPos(old.from, -1)),
      to: Math.max(now.to, changes.mapPos(old.to, 1)),
    });
  });
  if (after !== before) {
    const reached = changes.mapPos(before.length, -1);
    if (after.length > reached) {
      const old = blocksAround(before, before.length, before.length);
      const now = blocksAround(after, reached, reached);
      regions.push({ from: Math.min(now.from, changes.mapPos(old.from, -1)), to: after.length });
    } else if (!tr.docChanged) {
      return null;
    }
  }
  const { doc } = tr.state;
  return regions.map(({ from, to }) => {
    const start = Math.max(0, Math.min(from, doc.length));
    const end = Math.max(start, Math.min(to, doc.length));
    return { from: doc.lineAt(start).from, to: doc.lineAt(end).to };
  });
}

function overlaps(spans: readonly Span[], from: number, to: number): boolean {
  return spans.some((span) => span.from <= to && span.to >= from);
}

/// The tables the caret or a selection range stands in.
function openTables(state: EditorState, tables: RangeSet<TableSpan>): Span[] {
  const open: Span[] = [];
  for (const range of state.selection.ranges) {
    tables.between(range.from, range.to, (from, to) => {
      if (!open.some((span) => span.from === from)) open.push({ from, to });
    });
  }
  return open.sort((a, b) => a.from - b.from);
}

function sameSpans(a: readonly Span[], b: readonly Span[]): boolean {
  return a.length === b.length && a.every((span, i) => span.from === b[i].from && span.to === b[i].to);
}

interface TableDrawing {
  /// The line ranges of the document's tables.
  readonly tables: RangeSet<TableSpan>;
  /// The tables the selection stands in, whose source shows.
  readonly open: readonly Span[];
  /// The stretch around the screen whose tables are drawn.
  readonly drawn: Span;
  readonly decorations: DecorationSet;
}

// Tables are drawn within this many characters of the screen. Each drawn
// table is a block of its own in the editor's height map, which the editor
// walks whole on every update; tables far off screen are left as the lines
// they are, so that a keystroke in a long document costs what one in a short
// document does.
const drawMargin = 250_000;

/// The screen has moved: the stretch to draw tables in, and the screen,
/// whose part the parser has not reached yet is read on its own.
const screenMoved = StateEffect.define<{ drawn: Span; screen: Span }>();

function stretchAround(state: EditorState, from: number, to: number): Span {
  return { from: Math.max(0, from - drawMargin), to: Math.min(state.doc.length, to + drawMargin) };
}

const drawable = (open: readonly Span[], drawn: Span, from: number, to: number) =>
  !overlaps(open, from, to) && overlaps([drawn], from, to);

// A table is drawn only while no selection stands in its lines: what is
// typed there must land where the caret is, so there the source shows.
function widgetFor(state: EditorState, from: number, to: number): Range<Decoration> {
  const widget = new TableWidget(state.sliceDoc(from, to));
  return Decoration.replace({ widget, block: true }).range(from, to);
}

function drawAll(state: EditorState, found: readonly Span[], drawn: Span): TableDrawing {
  const tables = RangeSet.of(found.map(({ from, to }) => tableSpan.range(from, to)));
  const open = openTables(state, tables);
  const widgets = found
    .filter(({ from, to }) => drawable(open, drawn, from, to))
    .map(({ from, to }) => widgetFor(state, from, to));
  return { tables, open, drawn, decorations: Decoration.set(widgets) };
}

/// Draws anew only the tables that meet `regions`; the rest of the
/// drawing stays as it was.
function redraw(
  state: EditorState,
  tables: RangeSet<TableSpan>,
  open: readonly Span[],
  drawn: Span,
  decorations: DecorationSet,
  regions: readonly Span[],
): DecorationSet {
  if (!regions.length) return decorations;
  const widgets: Range<Decoration>[] = [];
  const seen = new Set<number>();
  for (const region of regions) {
    tables.between(region.from, region.to, (from, to) => {
      if (seen.has(from)) return;
      seen.add(from);
      if (drawable(open, drawn, from, to)) widgets.push(widgetFor(state, from, to));
    });
  }
  return decorations.update({
    filterFrom: Math.min(...regions.map((r) => r.from)),
    filterTo: Math.max(...regions.map((r) => r.to)),
    filter: (from, to) => !overlaps(regions, from, to),
    add: widgets,
    sort: true,
  });
}

/// The known tables with those meeting `stale` dropped and `found` added.
function replaceTables(tables: RangeSet<TableSpan>, stale: readonly Span[], found: readonly Span[]) {
  return tables.update({
    filterFrom: stale.length ? Math.min(...stale.map((r) => r.from)) : 0,
    filterTo: stale.length ? Math.max(...stale.map((r) => r.to)) : 0,
    filter: (from, to) => !overlaps(stale, from, to),
    add: found.map(({ from, to }) => tableSpan.range(from, to)),
    sort: true,
  });
}

function afterChange(tr: Transaction, drawing: TableDrawing, drawn: Span, regions: readonly Span[]): TableDrawing {
  const { state } = tr;
  const tree = syntaxTree(state);
  // Past where the parser has reached (it may fall behind an edit for a
  // moment, and parses a long document in steps) the tables known before
  // are kept, moved with the edit, so that they do not flash as raw text.
  const parsed = syntaxTreeAvailable(state, state.doc.length) ? state.doc.length + 1 : tree.length;
  const scanned = regions
    .map(({ from, to }) => ({ from, to: Math.min(to, parsed) }))
    .filter(({ from, to }) => from <= to);
  const found = scanned.flatMap(({ from, to }) => findTables(state, from, to)).filter((table) => table.to < parsed);
  const lost = [...scanned, ...found];
  const tables = replaceTables(drawing.tables.map(tr.changes), lost, found);
  const open = openTables(state, tables);
  const wasOpen = drawing.open.map(({ from, to }) => ({
    from: tr.changes.mapPos(from, 1),
    to: tr.changes.mapPos(to, -1),
  }));
  const decorations = redraw(state, tables, open, drawn, drawing.decorations.map(tr.changes), [
    ...regions,
    ...found,
    ...wasOpen,
    ...open,
  ]);
  return { tables, open, drawn, decorations };
}

/// Tables on a part of the screen the parser has not reached yet (after a
/// jump far down a long document), found by a parse of that stretch on its
/// own, so that they are drawn at once rather than once the parse arrives.
/// The document's parse takes their place as it reaches them.
function withTablesAhead(state: EditorState, drawing: TableDrawing, screen: Span): TableDrawing {
  const parsed = syntaxTreeAvailable(state, state.doc.length) ? state.doc.length : syntaxTree(state).length;
  if (screen.to <= parsed) return drawing;
  const from = Math.max(screen.from, parsed);
  const found = findTables(state, from, screen.to, treeCovering(state, from, screen.to)).filter(
    (table) => table.from >= parsed,
  );
  if (!found.length) return drawing;
  const tables = replaceTables(drawing.tables, found, found);
  const open = openTables(state, tables);
  const decorations = redraw(state, tables, open, drawing.drawn, drawing.decorations, found);
  return { tables, open, drawn: drawing.drawn, decorations };
}

/// The drawing after `tr`, before any move of the drawn stretch.
function drawingAfter(drawing: TableDrawing, tr: Transaction): TableDrawing {
  const { state } = tr;
  const drawn = tr.docChanged
    ? { from: tr.changes.mapPos(drawing.drawn.from, -1), to: tr.changes.mapPos(drawing.drawn.to, 1) }
    : drawing.drawn;
  if (tr.docChanged || syntaxTree(state) !== syntaxTree(tr.startState) || tr.reconfigured) {
    const regions = changedRegions(tr);
    return regions
      ? afterChange(tr, drawing, drawn, regions)
      : drawAll(state, findTables(state, 0, state.doc.length), drawn);
  }
  if (!tr.selection) return drawing;
  const open = openTables(state, drawing.tables);
  if (sameSpans(open, drawing.open)) return drawing;
  return {
    ...drawing,
    open,
    decorations: redraw(state, drawing.tables, open, drawn, drawing.decorations, [...drawing.open, ...open]),
  };
}

export const tableDrawing = StateField.define<TableDrawing>({
  create(state) {
    const { head } = state.selection.main;
    return drawAll(state, findTables(state, 0, state.doc.length), stretchAround(state, head, head));
  },
  update(drawing, tr) {
    const next = drawingAfter(drawing, tr);
    const moved = tr.effects.findLast((effect) => effect.is(screenMoved));
    if (!moved) return next;
    const { drawn, screen } = moved.value as { drawn: Span; screen: Span };
    const moving = drawn.from !== next.drawn.from || drawn.to !== next.drawn.to;
    const decorations = moving
      ? redraw(tr.state, next.tables, next.open, drawn, next.decorations, [next.drawn, drawn])
      : next.decorations;
    return withTablesAhead(tr.state, { ...next, drawn, decorations }, screen);
  },
  provide: (field) => [
    EditorView.decorations.from(field, (drawing) => drawing.decorations),
    EditorView.atomicRanges.of((view) => view.state.field(field).decorations),
  ],
});

/// Moves the drawn stretch along with the screen, once the screen comes
/// within half the margin of its edge (or it has grown far past the screen),
/// and has tables looked for on a screen the parser has not reached.
const drawnFollowsScreen = ViewPlugin.fromClass(
  class {
    private pending = false;
    private destroyed = false;

    constructor(readonly view: EditorView) {
      this.follow();
    }

    update(update: ViewUpdate) {
      if (update.viewportChanged || update.docChanged) this.follow();
    }

    destroy() {
      this.destroyed = true;
    }

    private wanted(): { drawn: Span; screen: Span } | null {
      const { state, viewport } = this.view;
      const { drawn } = state.field(tableDrawing);
      const slack = drawMargin / 2;
      const covered =
        drawn.from <= Math.max(0, viewport.from - slack) && drawn.to >= Math.min(state.doc.length, viewport.to + slack);
      const oversized = drawn.to - drawn.from > viewport.to - viewport.from + 4 * drawMargin;
      const unparsed = viewport.to > syntaxTree(state).length && !syntaxTreeAvailable(state, viewport.to);
      if (covered && !oversized && !unparsed) return null;
      const screen = { from: viewport.from, to: viewport.to };
      return { drawn: covered && !oversized ? drawn : stretchAround(state, viewport.from, viewport.to), screen };
    }

    private follow() {
      if (this.pending || !this.wanted()) return;
      // A view cannot be updated from within its own update.
      this.pending = true;
      queueMicrotask(() => {
        this.pending = false;
        const moved = this.destroyed ? null : this.wanted();
        if (moved) this.view.dispatch({ effects: screenMoved.of(moved) });
      });
    }
  },
);

/// One block widget per table near the screen, except the tables the
/// selection stands in. Block widgets have to come from the state rather
/// than from a view plugin. A change redraws only the tables near it, so
/// that a keystroke costs the same in a long document as in a short one.
export const tableWidgets = [tableDrawing, drawnFollowsScreen];
