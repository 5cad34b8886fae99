import { describe, expect, it } from "vitest";
import { EditorSelection, EditorState } from "@codemirror/state";
import { ensureSyntaxTree } from "@codemirror/language";
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { findTableRange, TableWidget, tableDrawing, tableWidgets } from "../../ui/editor/tableWidgets";
import {
  type ParsedTable,
  cellStart,
  parseTable,
  parseTableSource,
  renderCellMarkdown,
  rewrittenTable,
  serialiseTable,
  withoutColumn,
  withoutRow,
} from "../../ui/editor/tableWidgetsText";

describe("parseTable", () => {
  it("reads header, alignments and rows", () => {
    expect(parseTable("| a | b | c | d |\n|:--|--:|:-:|---|\n| 1 | 2 | 3 | 4 |\n|5|6|")).toEqual({
      header: ["a", "b", "c", "d"],
      aligns: ["left", "right", "center", ""],
      rows: [
        ["1", "2", "3", "4"],
        ["5", "6"],
      ],
    });
  });

  it.each([
    ["outer pipes are optional", "a | b\n--- | ---\n1 | 2", [["a", "b"], [["1", "2"]]]],
    ["blank lines and indentation are dropped", "\n  | a |\n\n| - |\n   | 1 |  \n", [["a"], [["1"]]]],
    [
      "an escaped pipe stays in its cell",
      "| a \\| b | c |\n|---|---|\n| x \\| y | z |",
      [["a \\| b", "c"], [["x \\| y", "z"]]],
    ],
    ["empty cells are kept", "| | b |\n|-|-|\n| 1 | |", [["", "b"], [["1", ""]]]],
    ["only one outer pipe is dropped", "|| a ||\n|-|-|", [["", "a", ""], []]],
  ])("%s", (_, raw, [header, rows]) => {
    const table = parseTable(raw);
    expect(table?.header).toEqual(header);
    expect(table?.rows).toEqual(rows);
  });

  it.each([[""], ["| a |"], ["| a |\n\n   \n"]])("%j has no table", (raw) => {
    expect(parseTable(raw)).toBeNull();
  });
});

describe("serialiseTable", () => {
  it("writes every line at least as wide as the header, keeps cells beyond it, and normalises markers", () => {
    const table = parseTable("a|b|c\n:-:|--:|:--\n1\n1|2|3|4\n|  x  |   |y|");
    expect(serialiseTable(table!)).toBe(
      ["| a | b | c |", "| :--: | ---: | :--- |", "| 1 |  |  |", "| 1 | 2 | 3 | 4 |", "| x |  | y |"].join("\n"),
    );
  });

  it("writes a plain delimiter for columns without an alignment", () => {
    expect(serialiseTable({ header: ["a", "b"], aligns: [""], rows: [] })).toBe("| a | b |\n| --- | --- |");
  });

  it("keeps escaped pipes through a row deletion", () => {
    const table = parseTable("| a | b |\n|---|---|\n| x \\| y | z |\n| gone | row |")!;
    expect(serialiseTable(withoutRow(table, 1)!)).toBe("| a | b |\n| --- | --- |\n| x \\| y | z |");
  });
});

describe("deleting columns and rows", () => {
  const table = parseTable("| a | b | c |\n|:-|:-:|-:|\n| 1 | 2 | 3 |\n| 4 | 5 |")!;

  it.each([
    [0, "| b | c |\n| :--: | ---: |\n| 2 | 3 |\n| 5 |  |"],
    [1, "| a | c |\n| :--- | ---: |\n| 1 | 3 |\n| 4 |  |"],
    [2, "| a | b |\n| :--- | :--: |\n| 1 | 2 |\n| 4 | 5 |"],
  ])("column %i", (index, expected) => {
    expect(serialiseTable(withoutColumn(table, index)!)).toBe(expected);
  });

  it("refuses to delete the only column", () => {
    expect(withoutColumn(parseTable("| a |\n|---|\n| 1 |")!, 0)).toBeNull();
  });

  it.each([
    [0, "| a | b | c |\n| :--- | :--: | ---: |\n| 4 | 5 |  |"],
    [1, "| a | b | c |\n| :--- | :--: | ---: |\n| 1 | 2 | 3 |"],
  ])("row %i", (index, expected) => {
    expect(serialiseTable(withoutRow(table, index)!)).toBe(expected);
  });

  it.each([[-1], [2]])("refuses row %i, which does not exist", (index) => {
    expect(withoutRow(table, index)).toBeNull();
  });
});

describe("rewrittenTable", () => {
  it("keeps the indentation of a table inside a list item", () => {
    expect(rewrittenTable("  | a | b |\n  |---|---|\n  | 1 | 2 |", (t) => withoutColumn(t, 0))).toBe(
      "  | b |\n  | --- |\n  | 2 |",
    );
  });

  it.each([
    ["a quote", "> | a | b |\n> |---|---|\n> | 1 | 2 |", "> | b |\n> | --- |\n> | 2 |"],
    ["a list in a quote", ">   | a | b |\n>   |:-|-:|", ">   | b |\n>   | ---: |"],
    ["two quotes", "> > a | b\n> > --|--\n> > x | y", "> > | b |\n> > | --- |\n> > | y |"],
  ])("keeps the marks of %s on every line", (_, raw, expected) => {
    expect(rewrittenTable(raw, (t) => withoutColumn(t, 0))).toBe(expected);
  });

  it.each([
    ["a list item", "- | a | b |\n  |---|---|\n  | 1 | 2 |\n  | 3 | 4 |", "- | a | b |\n  | --- | --- |\n  | 3 | 4 |"],
    [
      "a numbered item in a quote",
      "> 1. a | b\n>    --|--\n>    1 | 2\n>    3 | 4",
      "> 1. | a | b |\n>    | --- | --- |\n>    | 3 | 4 |",
    ],
  ])("keeps the marker and indentation of %s on a rewrite", (_, raw, expected) => {
    expect(parseTableSource(raw)?.header).toEqual(["a", "b"]);
    expect(rewrittenTable(raw, (t) => withoutRow(t, 0))).toBe(expected);
  });

  it.each([
    ["a row", (t: ParsedTable) => withoutRow(t, 1), "| a | b |\n| --- | --- |\n| 1 | 2 | extra |"],
    ["a column", (t: ParsedTable) => withoutColumn(t, 0), "| b |\n| --- |\n| 2 | extra |\n| y |"],
  ])("keeps cells beyond the header when deleting %s", (_, edit, expected) => {
    expect(rewrittenTable("| a | b |\n|---|---|\n| 1 | 2 | extra |\n| x | y |", edit)).toBe(expected);
  });

  it.each([
    ["| a | bb | c |", [0, 1, 2, 9], [2, 6, 11, 11]],
    ["a \\| b | c", [0, 1], [0, 9]],
    ["|  |  |", [0, 1, 2], [3, 6, 6]],
  ])("cellStart in %j", (body, columns, starts) => {
    expect(columns.map((c) => cellStart(body, c))).toEqual(starts);
  });

  it("reads a quoted table without its quote marks", () => {
    expect(parseTableSource("> | a | b |\n>|:-:|---|\n> > | 1 | 2 |")).toEqual({
      header: ["a", "b"],
      aligns: ["center", ""],
      rows: [["1", "2"]],
    });
  });

  it.each([
    ["a refused edit", "| a |\n|---|", (t: ParsedTable) => withoutColumn(t, 0)],
    ["a source that is no table", "| a |", (t: ParsedTable) => t],
  ])("gives nothing for %s", (_, raw, edit) => {
    expect(rewrittenTable(raw, edit)).toBeNull();
  });
});

describe("renderCellMarkdown", () => {
  it.each([
    ["plain", "plain"],
    ['a < b & "c" > d', "a &lt; b &amp; &quot;c&quot; &gt; d"],
    ["<script>x</script>", "&lt;script&gt;x&lt;/script&gt;"],
    ["`<b>`", "<code>&lt;b&gt;</code>"],
    ["**bold** and *em* and ~~old~~", "<strong>bold</strong> and <em>em</em> and <s>old</s>"],
    ["`a *b* c`", "<code>a <em>b</em> c</code>"],
    ["line<br>next<BR/>end<br />", "line<br>next<br>end<br>"],
    ["[site](https://x.y/?a=1&b=2)", '<a href="https://x.y/?a=1&amp;b=2" target="_blank" rel="noopener">site</a>'],
    ["[mail](MAILTO:a@b.c)", '<a href="MAILTO:a@b.c" target="_blank" rel="noopener">mail</a>'],
    ["[f](file:///etc/passwd)", '<a href="#" target="_blank" rel="noopener">f</a>'],
    ["[j](javascript:alert(1))", '<a href="#" target="_blank" rel="noopener">j</a>'],
    ["[w](https://x.y/Foo_(bar)) end", '<a href="https://x.y/Foo_(bar)" target="_blank" rel="noopener">w</a> end'],
    ["[w](<https://x.y/a b>)", '<a href="https://x.y/a b" target="_blank" rel="noopener">w</a>'],
    [
      "[**b**](https://x.y/*z*) `[c](https://x.y)`",
      '<a href="https://x.y/*z*" target="_blank" rel="noopener"><strong>b</strong></a> <code><a href="https://x.y" target="_blank" rel="noopener">c</a></code>',
    ],
    [
      '[q](http://x"onmouseover="y)',
      '<a href="http://x&quot;onmouseover=&quot;y" target="_blank" rel="noopener">q</a>',
    ],
    ["[a b](not a link)", "[a b](not a link)"],
  ])("%s", (text, expected) => {
    expect(renderCellMarkdown(text)).toBe(expected);
  });
});

function stateOf(doc: string, anchor = 0): EditorState {
  const state = EditorState.create({
    doc,
    selection: { anchor },
    extensions: [markdown({ base: markdownLanguage }), tableWidgets, EditorState.allowMultipleSelections.of(true)],
  });
  expect(ensureSyntaxTree(state, doc.length, 5000)).not.toBeNull();
  // A loaded machine may not finish the parse within the budget of the first
  // state; the next transaction carries the whole tree to the field.
  return state.update({}).state;
}

function tableRaws(state: EditorState): { from: number; to: number; raw: string }[] {
  const found: { from: number; to: number; raw: string }[] = [];
  state.field(tableDrawing).decorations.between(0, state.doc.length, (from, to, deco) => {
    const widget = deco.spec.widget as TableWidget;
    found.push({ from, to, raw: widget.raw });
  });
  return found;
}

describe("tableWidgets", () => {
  const first = "| a | b |\n|---|---|\n| 1 | 2 |";
  const second = "| c |\n|:-:|\n| 3 |";
  const doc = `# Tables\n\n${first}\n\ntext\n\n- item\n\n  ${second}\n\n> | q |\n> |---|`;

  it("gives one block widget per table, over whole lines", () => {
    const state = stateOf(doc);
    const tables = tableRaws(state);
    expect(tables.map((t) => t.raw)).toEqual([first, `  ${second}`, "> | q |\n> |---|"]);
    for (const t of tables) {
      expect(state.sliceDoc(t.from, t.to)).toBe(t.raw);
      expect(t.from === 0 || state.sliceDoc(t.from - 1, t.from) === "\n").toBe(true);
    }
  });

  it("shows as source the tables that the caret or a selection range stands in, from the first line's start to the last's end", () => {
    const raws = (state: EditorState) => tableRaws(state).map((t) => t.raw);
    const all = [first, `  ${second}`, "> | q |\n> |---|"];
    const cases: [string, (state: EditorState) => EditorState, string[]][] = [
      [
        "a caret at a table's first line start",
        (s) => s.update({ selection: { anchor: doc.indexOf(first) } }).state,
        all.slice(1),
      ],
      [
        "a caret at a table's end",
        (s) => s.update({ selection: { anchor: doc.indexOf(first) + first.length } }).state,
        all.slice(1),
      ],
      ["a caret on the line before", (s) => s.update({ selection: { anchor: doc.indexOf(first) - 1 } }).state, all],
      [
        "a caret in an indented table's indent",
        (s) => s.update({ selection: { anchor: doc.indexOf(second) - 1 } }).state,
        [first, all[2]],
      ],
      [
        "a selection across two tables",
        (s) => s.update({ selection: { anchor: doc.indexOf("| 2 |"), head: doc.indexOf("| 3 |") } }).state,
        [all[2]],
      ],
      [
        "a second range in the last table",
        (s) =>
          s.update({
            selection: EditorSelection.create([EditorSelection.cursor(0), EditorSelection.cursor(doc.length)]),
          }).state,
        all.slice(0, 2),
      ],
      ["an edit that moves the caret out", (s) => s.update({ selection: { anchor: 3 } }).state, all],
    ];
    let state = stateOf(doc, 3);
    for (const [what, step, shown] of cases) {
      state = step(state);
      expect(raws(state), what).toEqual(shown);
    }
  });

  it("keeps its drawing while the caret moves without entering or leaving a table", () => {
    const state = stateOf(doc, 1);
    const moved = state.update({ selection: { anchor: 4 } }).state;
    expect(moved.field(tableDrawing)).toBe(state.field(tableDrawing));
  });

  it("finds tables nested in lists and quotes at any depth", () => {
    const nested =
      "- a\n  - b\n\n    | x |\n    |---|\n\n> - c\n>\n>   | y |\n>   |---|\n\n- no pipes here\n  1. nor here";
    expect(tableRaws(stateOf(nested)).map((t) => t.raw)).toEqual(["    | x |\n    |---|", ">   | y |\n>   |---|"]);
  });

  it("follows edits to the document", () => {
    const state = stateOf(doc);
    const at = doc.indexOf("| 1 |");
    const edited = state.update({ changes: { from: at, to: at + 5, insert: "| 9 |" } }).state;
    expect(tableRaws(edited)[0].raw).toBe("| a | b |\n|---|---|\n| 9 | 2 |");
    const removed = edited.update({ changes: { from: 0, to: doc.indexOf("text") } }).state;
    expect(tableRaws(removed).map((t) => t.raw)).toEqual([`  ${second}`, "> | q |\n> |---|"]);
  });

  it("after each edit draws the same tables as a drawing made afresh", () => {
    const tables = "para\n\n| a |\n|---|\n| 1 |\n\ntext\n\n| b | c |\n|---|---|\n\nend";
    const edits: [string, (d: string) => { from: number; to?: number; insert?: string }][] = [
      ["a fence opened above the tables", () => ({ from: 0, insert: "```\n" })],
      ["a fence closed again", (d) => ({ from: 0, to: d.indexOf("para") })],
      ["a delimiter typed under a plain line", (d) => ({ from: d.indexOf("\n\nend"), insert: "\nx | y\n--|--" })],
      ["the blank line before a table removed", (d) => ({ from: d.indexOf("\n\n| a"), to: d.indexOf("\n\n| a") + 1 })],
      ["a table's delimiter broken", (d) => ({ from: d.indexOf("|---|---|"), to: d.indexOf("|---|---|") + 1 })],
      ["a whole table deleted", (d) => ({ from: d.indexOf("| a |"), to: d.indexOf("| 1 |") + 5 })],
      ["a row typed into a table far below", (d) => ({ from: d.lastIndexOf("|---|"), insert: "| q |\n" })],
      ["everything replaced", (d) => ({ from: 0, to: d.length, insert: "| z |\n|---|" })],
    ];
    let state = stateOf(tables, 0);
    for (const [what, edit] of edits) {
      state = state.update({ changes: edit(state.doc.toString()) }).state;
      ensureSyntaxTree(state, state.doc.length, 5000);
      state = state.update({}).state;
      expect(tableRaws(state), what).toEqual(tableRaws(stateOf(state.doc.toString(), 0)));
    }
  });

  it("draws the tables a long document's parse reaches step by step", () => {
    const block = "| a |\n|---|\n| 1 |\n\n" + "words ".repeat(40) + "\n\n";
    const doc = block.repeat(300);
    let state = EditorState.create({
      doc,
      selection: { anchor: doc.length },
      extensions: [markdown({ base: markdownLanguage }), tableWidgets],
    });
    for (let upto = 20_000; upto < doc.length + 20_000; upto += 20_000) {
      ensureSyntaxTree(state, Math.min(upto, doc.length), 5000);
      state = state.update({}).state;
    }
    expect(tableRaws(state)).toHaveLength(300);
    expect(tableRaws(state)).toEqual(tableRaws(stateOf(doc, doc.length)));
  });

  it("draws only the tables within reach of the caret in a long document", () => {
    const block = "| a |\n|---|\n| 1 |\n\n" + "words ".repeat(40) + "\n\n";
    const doc = block.repeat(4000);
    const middle = doc.indexOf("| a |", doc.length >> 1);
    const drawn = tableRaws(stateOf(doc, middle - 1));
    expect(drawn.length).toBeGreaterThan(100);
    expect(drawn.length).toBeLessThan(4000);
    expect(Math.min(...drawn.map((t) => Math.abs(t.from - middle)))).toBe(0);
    expect(Math.max(...drawn.map((t) => Math.abs(t.from - middle)))).toBeLessThanOrEqual(250_000);
  });

  it.each([
    ["the table's first character", doc.indexOf(first), first],
    ["a cell", doc.indexOf("| 2 |") + 2, first],
    ["the end of the table", doc.indexOf(first) + first.length, first],
    ["an indented table's first cell", doc.indexOf(second), `  ${second}`],
    ["the line before a table", doc.indexOf(first) - 1, first],
    ["plain text", doc.indexOf("text"), null],
  ])("findTableRange at %s", (_, pos, expected) => {
    const state = stateOf(doc);
    const range = findTableRange({ state }, pos);
    expect(range && state.sliceDoc(range.from, range.to)).toBe(expected);
  });
});
