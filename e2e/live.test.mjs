import { test } from "node:test";
import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";
import { waitFor } from "./harness.mjs";
import { chord, editorText, placeCaret, type } from "./workspace-helpers.mjs";
import {
  caretSteps,
  clickOn,
  editorFocused,
  find,
  findAll,
  hover,
  moveBy,
  picture,
  pressAndMove,
  release,
  shownLines,
  styleOf,
  withDocument,
} from "./live-helpers.mjs";

const undo = (app) => chord(app, Key.CONTROL, "z");

const waitForText = (app, text) =>
  waitFor(async () => (await editorText(app)) === text, { message: `the text ${JSON.stringify(text)}` });

test("marks stay hidden wherever the caret is, and the caret steps over each hidden run in one press", async () => {
  const doc = [
    "**bold** text",
    "# Title",
    "#Title",
    "> quote",
    "lazy line",
    "see [site](url) ok",
    "***both*** x",
    "",
  ].join("\n");
  await withDocument(doc, async (app) => {
    const shown = [
      "bold text",
      "<cm-lp-h1>Title",
      "#Title",
      "<cm-lp-quote>quote",
      "lazy line",
      "see site ok",
      "both x",
      "",
    ];
    assert.deepEqual(await shownLines(app), shown);
    const insides = ["bold", "Title", "quote", "site", "both"].map((word) => doc.indexOf(word) + 2);
    for (const inside of insides) {
      await placeCaret(app, inside);
      assert.deepEqual(await shownLines(app), shown, `with the caret at ${inside}`);
    }

    const base = parseFloat((await styleOf(app, ".cm-line", ["font-size"]))["font-size"]);
    assert.equal((await styleOf(app, ".cm-lp-strong", ["font-weight"]))["font-weight"], "700");
    const h1 = await styleOf(app, ".cm-lp-h1", ["font-size", "font-weight"]);
    assert.equal(h1["font-weight"], "700");
    assert.ok(Math.abs(parseFloat(h1["font-size"]) - 1.9 * base) < 0.1, `heading size ${h1["font-size"]} on ${base}px`);
    const quote = await styleOf(app, ".cm-lp-quote", ["border-left-style", "border-left-width"]);
    assert.deepEqual(quote, { "border-left-style": "solid", "border-left-width": "3px" });

    const link = doc.indexOf("[site]");
    const both = doc.indexOf("***both***");
    /** @type {[what: string, from: number, key: string, count: number, expected: number[]][]} */
    const steps = [
      ["right over the bold marks", 0, Key.ARROW_RIGHT, 6, [2, 3, 4, 5, 6, 8]],
      ["left over the bold marks", 8, Key.ARROW_LEFT, 6, [6, 5, 4, 3, 2, 0]],
      ["right over a link's brackets and address", link + 5, Key.ARROW_RIGHT, 2, [link + 11, link + 12]],
      ["left over a link's brackets and address", link + 11, Key.ARROW_LEFT, 2, [link + 5, link + 4]],
      ["right over bold inside italics", both, Key.ARROW_RIGHT, 2, [both + 3, both + 4]],
      ["left over bold inside italics", both + 10, Key.ARROW_LEFT, 2, [both + 7, both + 6]],
    ];
    for (const [what, from, key, count, expected] of steps) {
      assert.deepEqual(await caretSteps(app, from, key, count), expected, what);
    }

    // A deletion takes a hidden run whole; what is left of the construct shows as text.
    await placeCaret(app, 8);
    await type(app, Key.BACK_SPACE);
    const unbolded = doc.replace("**bold**", "**bold");
    await waitForText(app, unbolded);
    // The parse of the changed line may finish a frame after the text on a busy machine.
    await waitFor(async () => (await shownLines(app))[0] === "**bold text", { message: "the unmatched marks as text" });
    await placeCaret(app, unbolded.indexOf("# Title") + 2);
    await type(app, Key.BACK_SPACE);
    await waitForText(app, unbolded.replace("# Title", "Title"));
    await waitFor(async () => (await shownLines(app))[1] === "Title", { message: "the heading as plain text" });
    await undo(app);
    await undo(app);
    await waitForText(app, doc);
    assert.deepEqual(await shownLines(app), shown);
  });
});

test("a task box writes x or a blank into its brackets, keeps the editor's focus, and a click is undone by Ctrl+Z", async () => {
  await withDocument("- [ ] task\n- [x] done\n", async (app) => {
    assert.deepEqual(await shownLines(app), ["☐ task", "☑ done", ""]);
    /** @type {[box: number, text: string, shown: string[]][]} */
    const clicks = [
      [0, "- [x] task\n- [x] done\n", ["☑ task", "☑ done", ""]],
      [0, "- [ ] task\n- [x] done\n", ["☐ task", "☑ done", ""]],
      [1, "- [ ] task\n- [ ] done\n", ["☐ task", "☐ done", ""]],
    ];
    for (const [box, text, shown] of clicks) {
      await clickOn(app, (await findAll(app, ".cm-lp-check"))[box]);
      await waitForText(app, text);
      assert.deepEqual(await shownLines(app), shown);
      assert.ok(await editorFocused(app), "the editor keeps the focus");
    }
    await undo(app);
    await waitForText(app, "- [ ] task\n- [x] done\n");
    assert.deepEqual(await shownLines(app), ["☐ task", "☑ done", ""]);
    await undo(app);
    await waitForText(app, "- [x] task\n- [x] done\n");
  });
});

test("bullets and rules are drawn from each line's text: ordered numbers stay, rules win, code blocks too, setext underlines", async () => {
  const doc = [
    "- item",
    "1. item",
    "* * *",
    "+ plus",
    "  - nested",
    "",
    "```js",
    "- x",
    "---",
    "```",
    "",
    "Setext",
    "---",
    "",
    "Other",
    "===",
  ].join("\n");
  await withDocument(doc, async (app) => {
    assert.deepEqual(await shownLines(app), [
      "• item",
      "1. item",
      "<cm-lp-hr>* * *",
      "• plus",
      "  • nested",
      "",
      "js",
      "• x",
      "<cm-lp-hr>---",
      "",
      "",
      "Setext",
      "<cm-lp-hr>",
      "",
      "Other",
      "",
    ]);
    assert.deepEqual(await styleOf(app, ".cm-lp-bullet", ["font-weight"]), { "font-weight": "700" });
    const rule = await styleOf(app, ".cm-lp-hr", ["color"]);
    assert.equal(rule.color, "rgba(0, 0, 0, 0)", "the rule's own characters are not seen");
    const line = await styleOf(app, ".cm-lp-hr", ["border-top-style", "border-top-width", "position"], "::after");
    assert.deepEqual(line, { "border-top-style": "solid", "border-top-width": "1px", position: "absolute" });
    const sizes = await app.exec(`return [...document.querySelectorAll(".editor-pane .cm-line")]
      .filter((l) => ["Setext", "Other", "1. item"].includes(l.textContent))
      .map((l) => getComputedStyle(l).fontSize);`);
    assert.equal(new Set(sizes).size, 1, `setext headings keep the body size: ${sizes}`);
  });
});

test("local images are chips, web and data images pictures; dragging the handle writes an img tag with the width", async () => {
  const doc = [
    '![logo](img/a.png) and ![](b.png) and <img src="c.png" alt="cat">',
    "",
    `![lo"go](${picture})`,
    "",
    "![web](https://example.invalid/pic.png)",
  ].join("\n");
  await withDocument(doc, async (app) => {
    // On a busy machine the parser may reach the last lines a moment later.
    const expected = ["🖼 logo and 🖼 画像 and 🖼 cat", "", "{img }", "", "{img }"];
    await waitFor(async () => JSON.stringify(await shownLines(app)) === JSON.stringify(expected), {
      message: "the three kinds of image drawn",
    });
    const images = await app.exec(`return [...document.querySelectorAll(".cm-lp-imgwrap")].map((w) => ({
      src: w.querySelector("img.cm-lp-img").getAttribute("src"),
      alt: w.querySelector("img.cm-lp-img").alt,
      handle: w.querySelector(".cm-lp-imghandle").title,
    }));`);
    assert.deepEqual(images, [
      { src: picture, alt: 'lo"go', handle: "ドラッグでサイズ変更" },
      { src: "https://example.invalid/pic.png", alt: "web", handle: "ドラッグでサイズ変更" },
    ]);
    await waitFor(() => app.exec(`return document.querySelector(".cm-lp-img").naturalWidth === 400;`), {
      message: "the picture to load",
    });
    // The pointer may still stand where an earlier window was clicked.
    await hover(app, await find(app, ".cm-lp-imgchip"));
    await waitFor(async () => (await styleOf(app, ".cm-lp-imghandle", ["opacity"])).opacity === "0", {
      message: "the handle to wait for the pointer",
    });
    await hover(app, await find(app, ".cm-lp-img"));
    await waitFor(async () => (await styleOf(app, ".cm-lp-imghandle", ["opacity"])).opacity === "1", {
      message: "the handle to show",
    });

    const startWidth = await app.exec(`return document.querySelector(".cm-lp-img").getBoundingClientRect().width;`);
    assert.equal(startWidth, 400);
    await pressAndMove(app, await find(app, ".cm-lp-imghandle"), [-60, 0]);
    const during = await app.exec(`const wrap = document.querySelector(".cm-lp-imgwrap");
      return { resizing: wrap.classList.contains("resizing"), width: wrap.querySelector("img").getBoundingClientRect().width };`);
    assert.deepEqual(during, { resizing: true, width: 340 });
    assert.equal(await editorText(app), doc, "nothing is written while dragging");
    await moveBy(app, -140, 0);
    await release(app);
    const resized = `<img src="${picture}" alt="lo&quot;go" width="200">`;
    await waitForText(app, doc.replace(`![lo"go](${picture})`, resized));
    const after = await app.exec(`const wrap = document.querySelector(".cm-lp-imgwrap");
      const img = wrap.querySelector("img");
      return { resizing: wrap.classList.contains("resizing"), width: img.getBoundingClientRect().width, alt: img.alt, src: img.getAttribute("src") };`);
    assert.deepEqual(after, { resizing: false, width: 200, alt: 'lo"go', src: picture });
    assert.equal((await shownLines(app))[2], "{img 200px}");

    // The tag written by the first drag resizes in turn; no width goes below 24 px.
    await hover(app, await find(app, ".cm-lp-img"));
    await pressAndMove(app, await find(app, ".cm-lp-imghandle"), [-100, 0], [-90, 0]);
    await release(app);
    await waitForText(app, doc.replace(`![lo"go](${picture})`, resized.replace('width="200"', 'width="24"')));
    assert.equal((await shownLines(app))[2], "{img 24px}");

    await undo(app);
    await waitForText(app, doc.replace(`![lo"go](${picture})`, resized));
    await undo(app);
    await waitForText(app, doc);
    await waitFor(async () => JSON.stringify(await shownLines(app)) === JSON.stringify(expected), {
      message: "the three kinds of image drawn",
    });
  });
});

test("table buttons delete a column or a row by rewriting the table as normalised lines", async () => {
  const three = ["| a | b \\| c | d |", "|:--|:-:|--:|", "| 1 | 2 | 3 |", "| x \\| y | 5 | 6 |"].join("\n");
  const one = ["| one |", "|---|", "| [f](file:///etc/hosts) and [w](https://example.com/) `**c**` |"].join("\n");
  const quoted = ["> | q | r |", "> |---|---|", "> | 7 | 8 |"].join("\n");
  const doc = `intro\n\n${three}\n\n${one}\n\n${quoted}\n`;
  await withDocument(doc, async (app) => {
    const buttons = () =>
      app.exec(`return [...document.querySelectorAll(".cm-lp-table")].map((t) => ({
        header: [...t.querySelectorAll("thead th:not(.cm-lp-tbl-gutter)")].map((th) => th.firstChild.textContent),
        columns: [...t.querySelectorAll(".cm-lp-tbl-del.col")].map((b) => b.title + b.textContent),
        rows: [...t.querySelectorAll(".cm-lp-tbl-del.row")].map((b) => b.title + b.textContent),
      }));`);
    assert.deepEqual(await buttons(), [
      { header: ["a", "b \\| c", "d"], columns: Array(3).fill("この列を削除×"), rows: Array(2).fill("この行を削除×") },
      { header: ["one"], columns: [], rows: ["この行を削除×"] },
      { header: ["q", "r"], columns: Array(2).fill("この列を削除×"), rows: ["この行を削除×"] },
    ]);
    const cell =
      await app.exec(`const td = document.querySelectorAll(".cm-lp-table")[1].querySelector("tbody td:not(.cm-lp-tbl-gutter)");
      return { links: [...td.querySelectorAll("a")].map((a) => [a.textContent, a.getAttribute("href"), a.target]), code: td.querySelector("code").innerHTML };`);
    assert.deepEqual(cell, {
      links: [
        ["f", "#", "_blank"],
        ["w", "https://example.com/", "_blank"],
      ],
      code: "<strong>c</strong>",
    });
    const aligns = await app.exec(
      `return [...document.querySelector(".cm-lp-table tbody tr").children].slice(1).map((td) => td.style.textAlign);`,
    );
    assert.deepEqual(aligns, ["left", "center", "right"]);

    await hover(app, await find(app, ".cm-lp-table thead th:nth-child(3)"));
    assert.equal(
      await app.exec(`return getComputedStyle(document.querySelectorAll(".cm-lp-tbl-del.col")[1]).opacity;`),
      "0.85",
      "a column's button shows on its header",
    );
    await clickOn(app, (await findAll(app, ".cm-lp-tbl-del.col"))[1]);
    const twoColumns = ["| a | d |", "| :--- | ---: |", "| 1 | 3 |", "| x \\| y | 6 |"].join("\n");
    await waitForText(app, doc.replace(three, twoColumns));

    await clickOn(app, (await findAll(app, ".cm-lp-tbl-del.row"))[0]);
    const oneRow = ["| a | d |", "| :--- | ---: |", "| x \\| y | 6 |"].join("\n");
    await waitForText(app, doc.replace(three, oneRow));
    assert.ok(await editorFocused(app), "the buttons leave the focus in the editor");

    // A quoted table stays in its quote.
    await clickOn(app, (await findAll(app, ".cm-lp-tbl-del.col"))[2]);
    await waitForText(app, doc.replace(three, oneRow).replace(quoted, ["> | r |", "> | --- |", "> | 8 |"].join("\n")));

    await undo(app);
    await undo(app);
    await undo(app);
    await waitForText(app, doc);
    assert.equal((await buttons())[0].rows.length, 2);
  });
});

test("in a long document the tables the screen reaches are drawn, at the end and back at the top", async () => {
  const body = Array.from({ length: 16000 }, (_, i) => `line ${i} with some words to make it longer`).join("\n");
  const doc = `first\n\n| top | b |\n|---|---|\n| 1 | 2 |\n\n${body}\n\n| far | y |\n|---|---|\n| 3 | 4 |\n\nlast line\n`;
  const drawnTable = (app) =>
    app.exec(
      `return [...document.querySelectorAll(".editor-pane .cm-lp-tablewrap")].map((t) => t.textContent).join();`,
    );
  await withDocument(doc, async (app) => {
    await waitFor(async () => (await drawnTable(app)).includes("top"), { message: "the first table drawn" });
    await chord(app, Key.CONTROL, Key.END);
    await waitFor(async () => (await drawnTable(app)).includes("far"), { message: "the last table drawn" });
    assert.ok(!(await shownLines(app)).some((line) => line.includes("| far |")), "the last table's source shows");
    await chord(app, Key.CONTROL, Key.HOME);
    await waitFor(async () => (await drawnTable(app)).includes("top"), { message: "the first table drawn again" });
  });
});

test("the live view follows the scrolled viewport, keeps unchanged widgets, and switching it off leaves the text as it was", async () => {
  const body = Array.from({ length: 2000 }, (_, i) => `line ${i} with **bold ${i}**`).join("\n");
  const doc = `top\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n![p](${picture})\n\n${body}\nlast **end** line\n`;
  await withDocument(doc, async (app) => {
    // Widgets equal to the ones drawn keep their elements: the picture does
    // not reload and the table is not rebuilt while typing elsewhere.
    await waitFor(
      () => app.exec(`return !!document.querySelector(".cm-lp-img") && !!document.querySelector(".cm-lp-tablewrap");`),
      {
        message: "the picture and the table drawn",
      },
    );
    await app.exec(
      `document.querySelector(".cm-lp-img").kept = true; document.querySelector(".cm-lp-tablewrap").kept = true;`,
    );
    await placeCaret(app, 3);
    await type(app, " typed");
    await waitForText(app, doc.replace("top", "top typed"));
    assert.deepEqual(
      await app.exec(
        `return [document.querySelector(".cm-lp-img").kept, document.querySelector(".cm-lp-tablewrap").kept];`,
      ),
      [true, true],
    );

    await chord(app, Key.CONTROL, Key.END);
    await waitFor(async () => (await shownLines(app)).slice(-2).join("|") === "last end line|", {
      message: "the last lines drawn",
    });
    assert.equal((await shownLines(app)).at(-3), "line 1999 with bold 1999");

    const layout = async (value) => {
      await (await find(app, `.view-select option[value="${value}"]`)).click();
      await waitFor(() => app.exec(`return document.querySelector(".view-select").value === arguments[0];`, value), {
        message: `the ${value} layout`,
      });
    };
    await layout("source");
    await waitFor(async () => (await shownLines(app)).at(-2) === "last **end** line", { message: "the plain source" });
    assert.equal(await app.exec(`return document.querySelectorAll(".editor-pane [class*='cm-lp-']").length;`), 0);
    assert.equal(await app.exec(`return !!document.querySelector(".syntax-bar");`), false);
    assert.equal(await editorText(app), doc.replace("top", "top typed"));
    await layout("live");
    await waitFor(async () => (await shownLines(app)).at(-2) === "last end line", { message: "the live view again" });
    assert.equal(await editorText(app), doc.replace("top", "top typed"));
  });
});
