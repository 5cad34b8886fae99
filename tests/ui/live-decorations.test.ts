import { describe, expect, it } from "vitest";
import { EditorState } from "@codemirror/state";
import { ensureSyntaxTree, syntaxTree } from "@codemirror/language";
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { Emoji, Subscript, Superscript } from "@lezer/markdown";
import type { Decoration } from "@codemirror/view";
import { buildLiveDecorations } from "../../ui/editor/livePreview";
import { BulletWidget, ImageWidget, TaskCheckboxWidget } from "../../ui/editor/liveWidgets";

function stateOf(doc: string): EditorState {
  const state = EditorState.create({
    doc,
    extensions: markdown({ base: markdownLanguage, extensions: [Subscript, Superscript, Emoji] }),
  });
  expect(ensureSyntaxTree(state, doc.length, 5000)).not.toBeNull();
  // The finished parse reaches the state's tree with its next transaction.
  const parsed = state.update({}).state;
  expect(syntaxTree(parsed).length).toBe(doc.length);
  return parsed;
}

interface Piece {
  from: number;
  to: number;
  deco: Decoration;
}

function pieces(state: EditorState, ranges = [{ from: 0, to: state.doc.length }]) {
  const built = buildLiveDecorations(state, ranges);
  const all: Piece[] = [];
  built.decorations.between(0, state.doc.length, (from, to, deco) => {
    all.push({ from, to, deco });
  });
  const atomic: Piece[] = [];
  built.atomic.between(0, state.doc.length, (from, to, deco) => {
    atomic.push({ from, to, deco });
  });
  const order = (a: Piece, b: Piece) => a.from - b.from || a.to - b.to;
  return { all: all.sort(order), atomic: atomic.sort(order) };
}

const isLine = (p: Piece) => typeof p.deco.spec.class === "string" && p.from === p.to && !p.deco.spec.widget;
const isReplace = (p: Piece) => p.to > p.from && typeof p.deco.spec.class !== "string";

function widgetToken(deco: Decoration): string {
  const widget = deco.spec.widget;
  if (widget instanceof BulletWidget) return "•";
  if (widget instanceof TaskCheckboxWidget) return widget.checked ? "☑" : "☐";
  if (widget instanceof ImageWidget) return `{img ${widget.url}|${widget.alt}|${widget.width ?? "-"}}`;
  return "";
}

/// The document as the live view shows it: hidden text dropped, widgets
/// drawn as tokens, each line prefixed by its line classes.
function shown(doc: string): string[] {
  const state = stateOf(doc);
  const { all } = pieces(state);
  const replaced = all.filter(isReplace);
  let out = "";
  let pos = 0;
  for (const r of replaced) {
    out += doc.slice(pos, r.from) + widgetToken(r.deco);
    pos = r.to;
  }
  out += doc.slice(pos);
  const lineClasses = new Map<number, string[]>();
  for (const p of all.filter(isLine)) {
    const n = state.doc.lineAt(p.from).number;
    lineClasses.set(n, [...(lineClasses.get(n) ?? []), p.deco.spec.class as string]);
  }
  return out.split("\n").map((text, i) => {
    const classes = lineClasses.get(i + 1);
    return classes ? `<${classes.sort().join(" ")}>${text}` : text;
  });
}

function marked(doc: string, cls: string): string[] {
  const state = stateOf(doc);
  return pieces(state)
    .all.filter((p) => p.deco.spec.class === cls && p.to > p.from)
    .map((p) => doc.slice(p.from, p.to));
}

describe("live view text", () => {
  it.each([
    ["**bold** text", ["bold text"]],
    ["*em* and _em_ and __strong__", ["em and em and strong"]],
    ["~~gone~~ `code`", ["gone code"]],
    ["# Title", ["<cm-lp-h1>Title"]],
    ["###### Six ##", ["<cm-lp-h6>Six "]],
    ["#Title", ["#Title"]],
    ["> quote\nlazy", ["<cm-lp-quote>quote", "lazy"]],
    ["> > nested", ["<cm-lp-quote>nested"]],
    ["> # In quote", ["<cm-lp-h1 cm-lp-quote>In quote"]],
    ["- [ ] task\n- [x] done\n* [X] Done", ["☐ task", "☑ done", "☑ Done"]],
    ["  - item\n+ plus", ["  • item", "• plus"]],
    ["1. item", ["1. item"]],
    ["* * *\n___\n- - -", ["<cm-lp-hr>* * *", "<cm-lp-hr>___", "<cm-lp-hr>- - -"]],
    ["    ---", ["    ---"]],
    ["```\n- x\n---\n```", ["", "• x", "<cm-lp-hr>---", ""]],
    ["```js\nlet a\n```", ["js", "let a", ""]],
    ["Text\n---", ["Text", "<cm-lp-hr>"]],
    ["Text\n===", ["Text", ""]],
    ["a \\*b\\* c", ["a *b* c"]],
    // The blank before a title belongs to no hidden node.
    ['see [site](http://u "t") now', ["see site  now"]],
    ["[ref][x] and [x]", ["ref[x] and x"]],
    ["bare www.example.com and <http://a.b>", ["bare www.example.com and http://a.b"]],
    ['[a]: http://x "t"', ['[a]: http://x "t"']],
    ["![logo](https://x/a.png)", ["{img https://x/a.png|logo|-}"]],
    ['![](img/a.png "title")', ["{img img/a.png||-}"]],
    ["![a [b]](x.png)\n\n![r][ref]", ["{img x.png|a [b]|-}", "", "{img ||-}"]],
    ["![a\nb](c.png)", ["![a", "b](c.png)"]],
    ["x <img src=\"b.png\" alt='q'> y", ["x {img b.png|q|-} y"]],
    ["<img SRC='a.png' width = \"120\">", ["{img a.png||120}"]],
    ['<img src="a.png" width="200">\ntext after', ["{img a.png||200}", "text after"]],
    ['<img alt="no source">', ['<img alt="no source">']],
    ['<img data-src="a.png">', ['<img data-src="a.png">']],
    ['<imgx src="a.png">', ['<imgx src="a.png">']],
    ["| a | b |\n| - | - |\n| 1 | 2 |", ["| a | b |", "| - | - |", "| 1 | 2 |"]],
  ])("%j", (doc, expected) => {
    expect(shown(doc)).toEqual(expected);
  });

  it.each([
    ["a **b** c", "cm-lp-strong", ["**b**"]],
    ["a *b* c", "cm-lp-em", ["*b*"]],
    ["a ~~b~~ c", "cm-lp-strike", ["~~b~~"]],
    ["a `b` c", "cm-lp-code", ["`b`"]],
    ["a [b](u) c", "cm-lp-link", ["[b](u)"]],
    ["a <http://x.y> www.z.com", "cm-lp-link", ["<http://x.y>", "www.z.com"]],
    ["[a]: http://x", "cm-lp-link", ["http://x"]],
    ["- ~~x~~", "cm-lp-strike", ["~~x~~"]],
    ["```\n**x**\n```", "cm-lp-strong", []],
  ])("%j marks %s", (doc, cls, expected) => {
    expect(marked(doc, cls)).toEqual(expected);
  });
});

const mixed = [
  "# Title #",
  "",
  "Setext",
  "===",
  "",
  '> quote with **bold** and [link](http://a "title")',
  "",
  "- [ ] task with `code`",
  "- [x](url) looks like a box",
  "  * nested \\* escaped",
  "",
  '[multi](http://x "a',
  'b")',
  "",
  "![broken",
  'image](x.png) <img src="a.png"',
  'width="4">',
  "",
  '<img src="https://h/a.png">',
  "more",
  "",
  "```ts",
  "- [ ] in code",
  "```",
  "",
  "| a | b |",
  "| :- | -: |",
  "| ![i](p.png) | **c** |",
].join("\n");

describe("live view ranges", () => {
  it("hides and replaces only within single lines, without overlaps", () => {
    const state = stateOf(mixed);
    const { all, atomic } = pieces(state);
    const replaced = all.filter(isReplace);
    expect(replaced.length).toBeGreaterThan(10);
    for (const r of replaced) {
      expect(state.sliceDoc(r.from, r.to)).not.toContain("\n");
    }
    for (let i = 1; i < replaced.length; i++) {
      expect(replaced[i].from).toBeGreaterThanOrEqual(replaced[i - 1].to);
    }
    expect(atomic.map((p) => [p.from, p.to])).toEqual(replaced.map((p) => [p.from, p.to]));
  });

  it.each([
    ["see [site](url) ok", ["[", "](url)"]],
    ["***both*** x", ["***", "***"]],
    ["# **Title**", ["# **", "**"]],
    ['[a](u "t")', ["[", "](u", '"t")']],
    ["- **x**", ["-", "**", "**"]],
  ])("joins marks hidden side by side into one atomic run in %j", (doc, runs) => {
    const { atomic } = pieces(stateOf(doc));
    expect(atomic.map((p) => doc.slice(p.from, p.to))).toEqual(runs);
  });

  it("lets a task box win over link marks on the same text", () => {
    expect(shown("- [x](url) box")).toEqual(["☑ box"]);
  });

  it("decorates only the given ranges", () => {
    const doc = "# One\n\n- a\n\n**b**\n\n# Two\n\n- c";
    const state = stateOf(doc);
    const start = doc.indexOf("# Two");
    const { all } = pieces(state, [{ from: start, to: doc.length }]);
    const lines = new Set(all.map((p) => state.doc.lineAt(p.from).number));
    expect([...lines].sort()).toEqual([7, 9]);
  });

  it("decorates a line and a node once when they reach into two ranges", () => {
    const doc = "- **long bold text** end";
    const state = stateOf(doc);
    const { all } = pieces(state, [
      { from: 0, to: 6 },
      { from: 12, to: doc.length },
    ]);
    expect(all.filter((p) => p.deco.spec.class === "cm-lp-strong")).toHaveLength(1);
    expect(all.filter((p) => p.deco.spec.widget instanceof BulletWidget)).toHaveLength(1);
    expect(all.filter(isReplace).map((p) => doc.slice(p.from, p.to))).toEqual(["-", "**", "**"]);
  });

  it("gives each task box the offset of its bracket", () => {
    const doc = "text\n  * [x] a\n- [ ] b";
    const boxes = pieces(stateOf(doc))
      .all.map((p) => p.deco.spec.widget)
      .filter((w): w is TaskCheckboxWidget => w instanceof TaskCheckboxWidget);
    expect(boxes.map((b) => [doc.slice(b.boxPos, b.boxPos + 3), b.checked])).toEqual([
      ["[x]", true],
      ["[ ]", false],
    ]);
  });

  it("draws a stretch the document's parse has not reached as the full parse draws it", () => {
    const section = (i: number) =>
      `## Part ${i}\n\nSome **bold** and *slanted* text with a [link](https://example.com/${i}) and \`code\`,\n` +
      `a paragraph that goes on over a second line.\n\n- item\n- [x] done\n\n> quoted **text**\n\n`;
    const doc = Array.from({ length: 12000 }, (_, i) => section(i)).join("");
    const fresh = EditorState.create({
      doc,
      extensions: markdown({ base: markdownLanguage, extensions: [Subscript, Superscript, Emoji] }),
    });
    expect(syntaxTree(fresh).length).toBeLessThan(doc.length / 2);
    const parsed = stateOf(doc);
    const describe = (list: Piece[]) => list.map((p) => [p.from, p.to, p.deco.spec.class ?? widgetToken(p.deco)]);
    // Ranges that start on a blank line, mid-paragraph and mid-list, and one at the very end.
    const near = (text: string, from: number) => doc.indexOf(text, from);
    const middle = Math.floor(doc.length * 0.7);
    for (const from of [near("\n\n", middle) + 1, near("goes on", middle), near("- [x]", middle), doc.length - 3000]) {
      const ranges = [{ from, to: Math.min(doc.length, from + 2500) }];
      expect(describe(pieces(fresh, ranges).all)).toEqual(describe(pieces(parsed, ranges).all));
    }
  });
});
