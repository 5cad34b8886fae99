// renderMarkdown sanitises markdown-it's own markup as text and only the raw
// HTML through the sanitiser; its fragment must be the very text that
// sanitising the whole rendered document at once gives, in the real engine.

import { test } from "node:test";
import assert from "node:assert/strict";
import { bundle } from "../bench/lib/page-bench.mjs";
import { withApp } from "./harness.mjs";

const para = (n) => `Paragraph ${n} with **bold**, a [link](https://example.com/${n}) and text.`;

// Each text is one document.
const DOCUMENTS = [
  // markdown-it's own markup
  "",
  "plain",
  "\"quoted\" 'single' & <not a tag> a&nbsp;b &copy; &#60; &lt;",
  "---\ntitle: x\n---\n# Heading\n\ntext",
  "---\nunclosed front matter",
  "- [x] done\n- [ ] open\n- plain\n  - [X] nested\n\n1. one\n2. two\n\n3) three",
  "> quote\n>\n> - list in quote\n\n---\n\n    indented <code>\n\n| a | b |\n|:-|-:|\n| `x` | ~~y~~ |",
  '```js\nconst s = \'it\\\'s\' + "q" < 3 && x > 1;\n```\n\n```nosuch\n<b>"x"</b>\n```\n\n```\nbare\n```',
  "https://example.com/a?b=1&c=2 and www.example.org and me@example.com and <https://x.y/z>",
  "[a](foo:bar) [b](irc://host/c) [c](ftp://h/f) [d](tel:123) [e](data:image/png;base64,AA==) [f](#frag) [g](rel/path)",
  '![png](data:image/png;base64,iVBORw0KGgo=) ![svg](data:image/svg+xml;base64,PHN2Zy8+) ![x](a.png "  spaced title  ")',
  '[t](http://a "a-->b") [u](http://a "x]>y") [v](http://a "</style>") [w](http://a "<b>&amp;</b>") ![a-->b](x.png)',
  '[n](http://a "a\u00a0b\u00a0") ![\u00a0alt\u00a0](x.png) &nbsp;lead and trail&nbsp;',
  "[multi](http://a 'line one\nline two')",
  "line\u0001with\u000ccontrols",
  // raw HTML that closes itself
  `${para(1)}\n\n> Quoted with <b>inline HTML</b> & more.\n\n| a | b |\n|---|---|\n| <span title="x">ok</span> | <i>i</i> |\n\n${para(2)}`,
  "<details><summary>More</summary>Hidden text</details>\n\n" + para(3),
  `<script>alert(1)</script>\n\n<img src="x.png" onerror="alert(1)">\n\n<a href="javascript:alert(1)" target="_blank" onclick="x()">raw</a>\n\n${para(4)}`,
  "- [ ] task with <b>bold</b>\n- <label>[ ] not a task</label>\n- [x] closes with </label>",
  'Inline <br> and <br/> and <img src="https://e.x/a.png" alt="a"> and <!-- a comment --> end.\n\n' + para(5),
  "<div>\nblock\n</div>\n\n" + para(6) + "\n\n<div>second</div>",
  // plain inline HTML, respelled rather than parsed
  "<B>upper</B> <span TITLE='single \"q\"' class=bare>x</span> <img SRC=\"https://e.x/a.png\" alt='a' width=200> <br/> <br />",
  '<span title="a-->b">t</span> <span lang="en:x" dir="rtl">l</span> <img src="javascript:alert(1)" alt="j"> <img src="data:image/png;base64,AA==">',
  '<span title="a&amp;b">amp</span> <span title=" spaced\u00a0">s</span> <b\u00a0title="x">nbsp in tag</b> <span id="x">id</span>',
  "# Head <b>bold</b>\n\n| <i>c</i> | <sub>2</sub> |\n|---|---|\n| <kbd>k</kbd> | <q>q</q> |\n\n- item <em>em</em>\n- [ ] task <mark>m</mark>\n\n[<b>in link</b>](http://a) **<i>in strong</i>** <code>c</code>",
  "<b>one <i>two</b> three</i> crossed\n\n<span>open in one\n\nparagraph</span> closed in another",
  // raw HTML at the very start, and after front matter or blank lines
  "<style>p { color: red }</style>\n\n" + para(7),
  '---\na: 1\n---\n<meta charset="x">\n\n' + para(8),
  "\n\n<noscript>n</noscript>\n\n" + para(9),
  "<b>at start</b> then text\n\n" + para(10),
  // raw HTML left open, or reaching into what follows
  "Open <b>bold\n\n" + para(11) + "\n\n" + para(12),
  "<div>\nopen block\n\n" + para(13) + "\n\n# Heading",
  para(14) + "\n\n<table><tr><td>cell\n\n" + para(15),
  para(16) + "\n\n<table>\n\n" + para(17) + "\n\n</table>\n\n" + para(18),
  para(19) + "\n\n<!-- open comment\n\n" + para(20),
  para(21) + "\n\n<textarea>\n\n" + para(22),
  para(23) + "\n\n<xmp>\n\n" + para(24) + "\n\n</xmp>\n\n" + para(25),
  para(26) + "\n\n<select><option>a\n\n" + para(27),
  para(28) + '\n\n<svg><circle r="1">\n\n' + para(29),
  para(30) + "\n\n<template><p>t\n\n" + para(31),
  para(32) + "\n\n<plaintext>\n\n" + para(33),
  "A <b>x **y</b> z** misnested\n\n" + para(34),
  "<p>open paragraph\n\n" + para(35) + "\n\n</p>\n\n</b> stray",
  "<ul>\n<li>raw item\n\n- markdown item\n\n" + para(36),
  para(37) + '\n\n<body onload="x()"><html lang="x"></body>\n\n' + para(38),
  para(39) + "\n\n<style>q{}</style>\n\n<script src=x></script>\n\n" + para(40),
  // markup whose effect is document-wide
  "<!doctype html>\n<p>typed</p>\n\n<table><p>in table</p></table>",
  para(41) + '\n\n<form><input name="a">\n\n' + para(42) + "\n\n<form>second</form>",
  '#\n\n<frameset><frame src="x"></frameset>\n\n' + para(43),
];

test("renderMarkdown gives the text of sanitising the whole rendered document at once", async () => {
  const code = await bundle("e2e/pages/render-page.ts");
  await withApp({}, async (app) => {
    await app.exec(code);
    const results = await app.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       globalThis.verdelRender.compare(arguments[0]).then(done, (e) => done({ error: String(e && e.stack || e) }));`,
      DOCUMENTS,
    );
    assert.ok(Array.isArray(results), JSON.stringify(results));
    for (const { text, fragment, whole } of results) assert.equal(fragment, whole, `document: ${JSON.stringify(text)}`);
    // The checks above are not vacuous: sanitising removes and rewrites.
    const byText = new Map(results.map((r) => [r.text, r.fragment]));
    assert.ok(!byText.get(DOCUMENTS[17]).includes("onerror") && !byText.get(DOCUMENTS[17]).includes("<script"));
    assert.match(byText.get(DOCUMENTS[2]), /"quoted" 'single'/);
  });
});
