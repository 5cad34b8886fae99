import { type EditorSelection, type EditorState, type Range, StateField, type Transaction } from "@codemirror/state";
import { syntaxTree, syntaxTreeAvailable } from "@codemirror/language";
import type { SyntaxNodeRef } from "@lezer/common";
import { Decoration, type DecorationSet, EditorView, WidgetType } from "@codemirror/view";
import { leaveTextField } from "./leaveTextField";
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

/// The line ranges of every table of the document.
function findTables(state: EditorState): readonly { from: number; to: number }[] {
  const tables: { from: number; to: number }[] = [];
  syntaxTree(state).iterate({
    enter(node) {
      if (node.name === "Table") {
        tables.push(tableLines(state, node));
        return false;
      }
      return mayHoldTable(state, node);
    },
  });
  return tables;
}

/// The tables after a transaction. Where the parser has not yet reached
/// (it may fall behind an edit for a moment, and parses a long document in
/// steps) the tables known before are kept, moved with the edit, so that
/// they do not flash as raw text.
function currentTables(
  tr: Transaction,
  before: readonly { from: number; to: number }[],
): readonly { from: number; to: number }[] {
  const { state } = tr;
  if (syntaxTreeAvailable(state, state.doc.length)) return findTables(state);
  const parsed = syntaxTree(state).length;
  const found = findTables(state).filter((table) => table.to < parsed);
  const keptFrom = Math.max(parsed, found.length ? found[found.length - 1].to + 1 : 0);
  const kept = before
    .map((table) => tableLines(state, { from: tr.changes.mapPos(table.from, 1), to: tr.changes.mapPos(table.to, -1) }))
    .filter((table) => table.from >= keptFrom && table.to > table.from);
  return [...found, ...kept];
}

/// Whether the caret or any selection range stands in the lines `from`–`to`.
function selectionTouches(selection: EditorSelection, from: number, to: number): boolean {
  return selection.ranges.some((range) => range.from <= to && range.to >= from);
}

interface TableDrawing {
  readonly tables: readonly { from: number; to: number }[];
  /// Per table, whether the selection stands in it and its source shows.
  readonly open: readonly boolean[];
  readonly decorations: DecorationSet;
}

// A table is drawn only while no selection stands in its lines: what is
// typed there must land where the caret is, so there the source shows.
function drawTables(state: EditorState, tables: readonly { from: number; to: number }[]): TableDrawing {
  const open = tables.map(({ from, to }) => selectionTouches(state.selection, from, to));
  const widgets: Range<Decoration>[] = [];
  tables.forEach(({ from, to }, i) => {
    if (open[i]) return;
    const widget = new TableWidget(state.sliceDoc(from, to));
    widgets.push(Decoration.replace({ widget, block: true }).range(from, to));
  });
  return { tables, open, decorations: Decoration.set(widgets) };
}

// A caret moving about the text keeps the drawing as long as it enters or
// leaves no table.
function redrawForSelection(state: EditorState, drawing: TableDrawing): TableDrawing {
  const same = drawing.tables.every(
    ({ from, to }, i) => selectionTouches(state.selection, from, to) === drawing.open[i],
  );
  return same ? drawing : drawTables(state, drawing.tables);
}

// Tables sit only at the top or in quotes and lists, and every table has a
// pipe; skipping other blocks keeps the walk of a long document short.
function mayHoldTable(state: EditorState, node: SyntaxNodeRef): boolean {
  switch (node.name) {
    case "Document":
      return true;
    case "Blockquote":
    case "BulletList":
    case "OrderedList":
    case "ListItem":
      return state.sliceDoc(node.from, node.to).includes("|");
    default:
      return false;
  }
}

/// One block widget per table of the whole document, except the tables
/// the selection stands in. Block widgets have to come from the state
/// rather than from a view plugin.
export const tableWidgets = StateField.define<TableDrawing>({
  create: (state) => drawTables(state, findTables(state)),
  update(drawing, tr) {
    if (tr.docChanged || syntaxTree(tr.state) !== syntaxTree(tr.startState)) {
      return drawTables(tr.state, currentTables(tr, drawing.tables));
    }
    return tr.selection ? redrawForSelection(tr.state, drawing) : drawing;
  },
  provide: (field) => [
    EditorView.decorations.from(field, (drawing) => drawing.decorations),
    EditorView.atomicRanges.of((view) => view.state.field(field).decorations),
  ],
});
