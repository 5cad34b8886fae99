import { describe, expect, it } from "vitest";
import { EditorState } from "@codemirror/state";
import { ensureSyntaxTree } from "@codemirror/language";
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import {
  clampImageWidth,
  findImageNode,
  imageTagMarkup,
  readImageTag,
  readMarkdownImage,
} from "../../ui/editor/livePreviewImages";
import { taskBoxToggle } from "../../ui/editor/liveWidgets";

function stateOf(doc: string): EditorState {
  const state = EditorState.create({ doc, extensions: markdown({ base: markdownLanguage }) });
  expect(ensureSyntaxTree(state, doc.length, 5000)).not.toBeNull();
  return state;
}

describe("reading image constructs", () => {
  it.each([
    ["![logo](https://x/a.png)", { url: "https://x/a.png", alt: "logo" }],
    ['![a](b.png "title")', { url: "b.png", alt: "a" }],
    ["![](data:image/png;base64,AAAA)", { url: "data:image/png;base64,AAAA", alt: "" }],
    ["![a [b]](c.png)", { url: "c.png", alt: "a [b]" }],
    ["![ref][r]", { url: "", alt: "" }],
    ["![a](https://example.com/Foo_(bar).png)", { url: "https://example.com/Foo_(bar).png", alt: "a" }],
    ["![a](https://x/a_(b_(c)).png 'title')", { url: "https://x/a_(b_(c)).png", alt: "a" }],
    ["![a](<https://x/a b).png>)", { url: "https://x/a b).png", alt: "a" }],
    ["![a](https://x/a\\).png)", { url: "https://x/a).png", alt: "a" }],
    ["![a](https://x/(open.png)", { url: "", alt: "" }],
  ])("%s", (text, expected) => {
    expect(readMarkdownImage(text)).toEqual({ ...expected, width: null });
  });

  it.each([
    ['<img src="a.png">', { url: "a.png", alt: "", width: null }],
    ["<IMG src='a.png' alt='it''s'>", { url: "a.png", alt: "it", width: null }],
    ['<img alt="x" src="a.png" width=300 >', { url: "a.png", alt: "x", width: 300 }],
    ['<img src="a.png" width = "40px">', { url: "a.png", alt: "", width: 40 }],
    ['<img src="a.png" width="auto">', { url: "a.png", alt: "", width: null }],
    ['<img src="a.png" data-width="9" title="a > b">', { url: "a.png", alt: "", width: null }],
    ["<img src=\"q.png\" src='r.png'>", { url: "q.png", alt: "", width: null }],
    ["<img src='s.png' alt=\"d\" alt='e'>", { url: "s.png", alt: "d", width: null }],
    ["<img src='t.png' alt='a &quot;b&quot; &amp; c'>", { url: "t.png", alt: 'a "b" &amp; c', width: null }],
  ])("%s", (text, expected) => {
    expect(readImageTag(text)).toEqual({ ...expected, length: text.length });
  });

  it.each([['<img src="">'], ['<img data-src="a.png">'], ['<img src="a.png"'], ["<img>"]])(
    "%s has no usable source",
    (text) => {
      expect(readImageTag(text)).toBeNull();
    },
  );

  it("measures only the tag when more text follows it", () => {
    expect(readImageTag('<img src="a.png">\ntext')?.length).toBe(17);
  });
});

describe("writing a resized image back", () => {
  it.each([
    ["https://h/a.png", "logo", 200, '<img src="https://h/a.png" alt="logo" width="200">'],
    ["a.png", "", 64, '<img src="a.png" width="64">'],
    ['a".png', 'say "hi"', 48, '<img src="a&quot;.png" alt="say &quot;hi&quot;" width="48">'],
  ])("%s %s %i", (url, alt, width, expected) => {
    expect(imageTagMarkup(url, alt, width)).toBe(expected);
  });

  it.each([
    ["https://h/a.png", "x"],
    ['a".png', 'say "hi"'],
  ])("reads back what it writes for %s %s", (url, alt) => {
    const tag = imageTagMarkup(url, alt, 120);
    expect(readImageTag(tag)).toEqual({ url, alt, width: 120, length: tag.length });
  });

  it.each([
    [199.6, 800, 200],
    [10, 800, 24],
    [-50, 800, 24],
    [900, 800, 796],
    [100, 30, 48],
    [40, 30, 40],
  ])("drags %d px in a %d px wide editor to %d", (width, content, expected) => {
    expect(clampImageWidth(width, content)).toBe(expected);
  });
});

describe("findImageNode", () => {
  const doc = [
    "text ![a](https://h/a.png) more", // 0
    'x <img src="b.png" width="9"> y',
    '<img src="c.png">',
    "following line",
    "",
    "no image here",
  ].join("\n");
  const state = stateOf(doc);
  const at = (needle: string, offset = 0) => doc.indexOf(needle) + offset;
  const text = (range: { from: number; to: number } | null) => range && doc.slice(range.from, range.to);

  it.each([
    ["at the start of a Markdown image", at("!["), "![a](https://h/a.png)"],
    ["inside its address", at("h/a"), "![a](https://h/a.png)"],
    ["one before it", at("![", -1), "![a](https://h/a.png)"],
    ["at the start of an inline tag", at('<img src="b'), '<img src="b.png" width="9">'],
    ["one after the start of an inline tag", at('<img src="b', 1), '<img src="b.png" width="9">'],
    ["at a block's tag, leaving the lines after it", at('<img src="c'), '<img src="c.png">'],
    ["at plain text", at("no image"), null],
    ["at the document's end", doc.length, null],
  ])("%s", (_, pos, expected) => {
    expect(text(findImageNode({ state }, pos))).toBe(expected);
  });
});

describe("task box write-back", () => {
  it.each([
    ["- [ ] task", 2, false, "- [x] task"],
    ["- [x] task", 2, true, "- [ ] task"],
    ["  * [X] task", 4, true, "  * [ ] task"],
  ])("%s", (doc, boxPos, checked, expected) => {
    const state = stateOf(doc);
    const toggle = taskBoxToggle(state, boxPos, checked);
    expect(toggle).not.toBeNull();
    expect(state.update(toggle!).state.doc.toString()).toBe(expected);
  });

  it("refuses when the box is no longer where the widget says", () => {
    expect(taskBoxToggle(stateOf("- [y] task"), 2, false)).toBeNull();
    expect(taskBoxToggle(stateOf("ab- [ ] task"), 2, false)).toBeNull();
  });
});
