import { beforeAll, describe, expect, it } from "vitest";
import { LanguageDescription } from "@codemirror/language";
import { languages } from "@codemirror/language-data";
import { type Input, NodeProp, Parser, type PartialParse, type Tree, TreeFragment } from "@lezer/common";
import { BlockSplicingParser } from "../../ui/editor/blockSplicing";
import { documentLanguage } from "../../ui/editor/markdownSupport";

const splicing = documentLanguage.parser as BlockSplicingParser;
const inner = splicing.inner;

/// Every node with its span, and every nested language's tree mounted on one.
function shape(tree: Tree, offset = 0, out: string[] = []): string[] {
  tree.iterate({
    enter(node) {
      out.push(`${node.name} ${node.from + offset}-${node.to + offset}`);
      const mount = node.tree?.prop(NodeProp.mounted);
      if (mount) {
        out.push(`mount ${JSON.stringify(mount.overlay)} {`);
        shape(mount.tree, node.from + offset, out);
        out.push("}");
      }
    },
  });
  return out;
}

// Blocks whose reading depends on the lines around them: lazy continuation,
// list items resumed after a blank line, code that runs on over blank lines,
// setext underlines, tables, HTML blocks and comments.
const blocks = [
  "# Heading *one*",
  "Paragraph with **strong** and `code`\nand a lazy second line",
  "Setext heading\n===",
  "- item one\n- item two\n\n  continued after a blank\n  1. nested",
  "1. first\n2. second",
  "> quoted *text*\nlazy continuation\n> > deeper",
  "```js\nconst a = 1; // c\n\nfunction f() { return a; }\n```",
  "~~~\nplain fence\n~~~",
  "    indented code\n\n    more after a blank",
  "<div>\nhtml <b>block</b>\n</div>",
  "<!-- a comment\n\nover a blank line -->",
  "| a | b |\n| --- | --- |\n| 1 | <i>2</i> |",
  '[ref]: https://example.com/x "title"',
  "---",
  "Text with a [link](https://example.com) and <span>inline html</span>.",
];

const snippets = [
  "x",
  " ",
  "\n",
  "\n\n",
  "- ",
  "  ",
  "    ",
  "```\n",
  "~~~",
  "> ",
  "# ",
  "|",
  "---",
  "===",
  "<!--",
  "-->",
  "1. ",
  "<div>\n",
  "*",
];

/// A deterministic pseudo-random source, so that a failure replays.
function random(seed: number) {
  let state = seed;
  return (n: number) => {
    state = (state * 1103515245 + 12345) & 0x7fffffff;
    return state % n;
  };
}

function randomDocument(pick: (n: number) => number, count: number) {
  const parts: string[] = [];
  for (let i = 0; i < count; i++) parts.push(blocks[pick(blocks.length)] + (pick(4) === 0 ? "\n" : "\n\n"));
  return parts.join("");
}

/// A parser that records the stretches the splicing parser asks it for.
class RecordingParser extends Parser {
  readonly asked: { from: number; to: number; fragments: number }[] = [];
  createParse(
    input: Input,
    fragments: readonly TreeFragment[],
    ranges: readonly { from: number; to: number }[],
  ): PartialParse {
    this.asked.push({ from: ranges[0].from, to: ranges[ranges.length - 1].to, fragments: fragments.length });
    return inner.startParse(input, fragments, ranges);
  }
}

beforeAll(async () => {
  await LanguageDescription.matchLanguageName(languages, "js")!.load();
});

describe("reparsing by blocks", () => {
  it("gives the tree a whole parse gives, edit after edit", () => {
    for (let seed = 1; seed <= 20; seed++) {
      const pick = random(seed);
      let doc = randomDocument(pick, 40);
      let tree = splicing.parse(doc);
      let fragments = TreeFragment.addTree(tree);
      for (let step = 0; step < 60; step++) {
        // Half the edits start a line, where marks change the blocks that follow.
        let from = pick(doc.length + 1);
        if (pick(2)) from = doc.lastIndexOf("\n", from - 1) + 1;
        const to = pick(3) === 0 ? Math.min(doc.length, from + pick(40)) : from;
        const insert = pick(4) === 0 ? "" : snippets[pick(snippets.length)];
        doc = doc.slice(0, from) + insert + doc.slice(to);
        fragments = TreeFragment.applyChanges(fragments, [
          { fromA: from, toA: to, fromB: from, toB: from + insert.length },
        ]);
        tree = splicing.parse(doc, fragments);
        const expected = shape(inner.parse(doc));
        const context = `seed ${seed}, step ${step}: ${JSON.stringify(insert)} at ${from}-${to}`;
        expect(tree.length, context).toBe(doc.length);
        expect(shape(tree), context).toEqual(expected);
        fragments = TreeFragment.addTree(tree, fragments);
      }
    }
  }, 60_000);

  it("parses only the blocks around an edit, also after several edits", () => {
    const recording = new RecordingParser();
    const parser = new BlockSplicingParser(recording);
    let doc = randomDocument(random(7), 3000);
    let tree = parser.parse(doc);
    let fragments = TreeFragment.addTree(tree);
    const mark = "Paragraph with";
    for (const pos of [
      doc.indexOf(mark, doc.length >> 1),
      doc.indexOf(mark, doc.length >> 2),
      doc.indexOf(mark),
      doc.lastIndexOf(mark),
    ]) {
      recording.asked.length = 0;
      doc = doc.slice(0, pos) + "typed " + doc.slice(pos);
      fragments = TreeFragment.applyChanges(fragments, [{ fromA: pos, toA: pos, fromB: pos, toB: pos + 6 }]);
      tree = parser.parse(doc, fragments);
      expect(shape(tree)).toEqual(shape(inner.parse(doc)));
      expect(recording.asked).toHaveLength(1);
      expect(recording.asked[0].fragments).toBe(0);
      expect(recording.asked[0].to - recording.asked[0].from).toBeLessThan(2000);
      fragments = TreeFragment.addTree(tree, fragments);
    }
  });

  it("falls back to the whole parse when an edit changes everything after it", () => {
    const recording = new RecordingParser();
    const parser = new BlockSplicingParser(recording);
    let doc = randomDocument(random(3), 200);
    const fragments = TreeFragment.addTree(parser.parse(doc));
    const pos = doc.indexOf("\n\n", doc.length >> 1) + 2;
    recording.asked.length = 0;
    doc = doc.slice(0, pos) + "```\n" + doc.slice(pos);
    const tree = parser.parse(
      doc,
      TreeFragment.applyChanges(fragments, [{ fromA: pos, toA: pos, fromB: pos, toB: pos + 4 }]),
    );
    expect(shape(tree)).toEqual(shape(inner.parse(doc)));
    expect(recording.asked.some((asked) => asked.fragments > 0)).toBe(true);
  });

  it("continues a parse that stopped part way from where it stopped", () => {
    const recording = new RecordingParser();
    const parser = new BlockSplicingParser(recording);
    const doc = randomDocument(random(5), 2000);
    const half = doc.length >> 1;
    const partial = parser.startParse(doc);
    partial.stopAt(half);
    let first = partial.advance();
    while (!first) first = partial.advance();
    recording.asked.length = 0;
    const tree = parser.parse(doc, TreeFragment.addTree(first, [], true));
    expect(shape(tree)).toEqual(shape(inner.parse(doc)));
    expect(recording.asked).toHaveLength(1);
    expect(recording.asked[0].from).toBeGreaterThan(half - 2000);
  });
});
