import { describe, expect, it } from "vitest";
import { EditorState } from "@codemirror/state";
import { LanguageDescription, defaultHighlightStyle, ensureSyntaxTree } from "@codemirror/language";
import { languages } from "@codemirror/language-data";
import { classHighlighter, highlightTree, type Highlighter } from "@lezer/highlight";
import type { Tree } from "@lezer/common";
import { markdownSupport } from "../../ui/editor/markdownSupport";
import { highlightRanges } from "../../ui/editor/viewportHighlighting";

const block = (n: number) =>
  [
    `# Heading ${n} with *emphasis*`,
    "",
    `Text **strong ${n}** and \`code\`, a [link](https://example.com/${n} "title") and ~~gone~~ H~2~O x^2^ :smile:`,
    "",
    "- item one",
    "  - nested *item*",
    "- [x] done task",
    "",
    "> quoted **words**",
    "> > deeper",
    "",
    "```js",
    `const value = ${n}; // comment`,
    'function f(a) { return a + "text"; }',
    "```",
    "",
    '<div class="box">html <b>block</b></div>',
    "",
    "| a | b |",
    "| --- | --- |",
    `| ${n} | <i>x</i> |`,
    "",
    "---",
  ].join("\n");

type Span = [number, number, string];

// Contiguous spans of one class are one span, however they were emitted.
function merged(spans: Span[]): Span[] {
  const out: Span[] = [];
  for (const [from, to, style] of spans) {
    const last = out[out.length - 1];
    if (last && last[1] === from && last[2] === style) last[1] = to;
    else out.push([from, to, style]);
  }
  return out;
}

function wholeTree(tree: Tree, h: Highlighter, ranges: { from: number; to: number }[]): Span[] {
  const spans: Span[] = [];
  for (const { from, to } of ranges) highlightTree(tree, h, (f, t, s) => spans.push([f, t, s]), from, to);
  return merged(spans);
}

function byRanges(tree: Tree, h: Highlighter, ranges: { from: number; to: number }[]): Span[] {
  const spans: Span[] = [];
  highlightRanges(tree, h, ranges, (f, t, s) => spans.push([f, t, s]));
  return merged(spans);
}

describe("highlighting the visible ranges", () => {
  it("colours each range as the whole tree's walk does, code and HTML included", async () => {
    await LanguageDescription.matchLanguageName(languages, "js")!.load();
    const doc = Array.from({ length: 120 }, (_, n) => block(n)).join("\n\n");
    const state = EditorState.create({ doc, extensions: markdownSupport });
    const tree = ensureSyntaxTree(state, doc.length, 20000)!;
    expect(tree.length).toBe(doc.length);
    const mid = Math.floor(doc.length / 2);
    const fence = doc.indexOf("const value = 60");
    const cases: { from: number; to: number }[][] = [
      [{ from: 0, to: 3000 }],
      [{ from: mid, to: mid + 2500 }],
      [{ from: doc.length - 1800, to: doc.length }],
      // Starting inside a code block, a list, a line: mid-node starts.
      [{ from: fence + 5, to: fence + 400 }],
      [{ from: doc.indexOf("nested *item*", mid) + 3, to: doc.indexOf("nested *item*", mid) + 200 }],
      // Two visible stretches, as folded or replaced text leaves them.
      [
        { from: 1000, to: 1700 },
        { from: mid + 13, to: mid + 900 },
      ],
    ];
    for (const h of [classHighlighter, defaultHighlightStyle]) {
      for (const ranges of cases) {
        const expected = wholeTree(tree, h, ranges);
        expect(expected.length).toBeGreaterThan(5);
        expect(byRanges(tree, h, ranges)).toEqual(expected);
      }
    }
    // The code block's own language coloured it.
    expect(byRanges(tree, classHighlighter, [{ from: fence, to: fence + 40 }]).map((s) => s[2])).toContain(
      "tok-keyword",
    );
  });
});
