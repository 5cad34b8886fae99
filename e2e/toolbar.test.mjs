import { test } from "node:test";
import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { sleep, waitFor, withApp, withProfile } from "./harness.mjs";
import { caret, chord, editorText, placeCaret, type } from "./workspace-helpers.mjs";
import {
  clickOn,
  editorFocused,
  find,
  findAll,
  focusedClass,
  headingMenu,
  litButtons,
  picture,
  pressAndMove,
  release,
  retypeSyntaxBar,
  shownLines,
  syntaxBarValue,
  toolbarButton,
  waitForSyntaxBar,
  withDocument,
} from "./live-helpers.mjs";

const waitForText = (app, text) =>
  waitFor(async () => (await editorText(app)) === text, { message: `the text ${JSON.stringify(text)}` });

const waitForLit = (app, titles) =>
  waitFor(async () => JSON.stringify(await litButtons(app)) === JSON.stringify(titles), {
    message: `the lit buttons ${titles}`,
  });

test("the toolbar lights the formats at the caret and the syntax bar shows the construct there", async () => {
  const doc = [
    "plain words",
    "**bold** after",
    "*it* and ~~gone~~ and `code`",
    "### Title",
    "- [ ] task",
    "1. x",
    "",
    "see [site](url) and ![pic](p.png)",
    "",
    "> quoted",
    "",
    "```",
    "fenced",
    "```",
    "",
    "    indented",
  ].join("\n");
  const at = (text, offset = 0) => doc.indexOf(text) + offset;
  await withDocument(doc, async (app) => {
    /** @type {[where: string, offset: number, lit: string[], label: string, target: string][]} */
    const cases = [
      ["plain text", at("words"), [], "本文", "plain words"],
      ["inside bold", at("bold") + 2, ["Ctrl+B"], "本文", "**bold**"],
      ["a heading", at("Title") + 2, [], "H3", "### Title"],
      ["directly after bold", at("** after") + 2, ["Ctrl+B"], "本文", "**bold**"],
      ["italics", at("it*") + 1, ["Ctrl+I"], "本文", "*it*"],
      ["struck text", at("gone") + 1, ["Ctrl+Shift+X"], "本文", "~~gone~~"],
      ["a code span", at("code") + 1, ["Ctrl+E"], "本文", "`code`"],
      ["a task", at("task") + 1, ["Ctrl+Shift+8", "Ctrl+Shift+9"], "本文", "- [ ] task"],
      ["a numbered item", at("1. x") + 3, ["Ctrl+Shift+7"], "本文", "1. x"],
      ["a link", at("site") + 1, ["Ctrl+K"], "本文", "[site](url)"],
      ["directly after an image", at("![pic](p.png)") + 13, ["Ctrl+Shift+P"], "本文", "![pic](p.png)"],
      ["a quote", at("quoted") + 1, ["Ctrl+Shift+."], "本文", "> quoted"],
      ["a fenced block", at("fenced") + 1, ["Ctrl+Shift+E"], "本文", "fenced"],
      ["an indented block", at("indented") + 1, ["Ctrl+Shift+E"], "本文", "    indented"],
    ];
    for (const [where, offset, lit, label, target] of cases) {
      await placeCaret(app, offset);
      await waitForSyntaxBar(app, target);
      assert.deepEqual(await litButtons(app), [...lit].sort(), `lit in ${where}`);
      assert.equal((await headingMenu(app)).label, label, `heading label in ${where}`);
    }
    const pressed = await app.exec(
      `return [...document.querySelectorAll(".format-toolbar .tb-btn:not(.tb-file):not(.tb-menu-trigger)")]
        .filter((b) => b.getAttribute("aria-pressed") === "true").map((b) => b.title);`,
    );
    assert.deepEqual(pressed, ["Ctrl+Shift+E"], "the pressed state follows the lit state");
  });
});

test("toolbar buttons and the heading drop-down run their commands and leave the focus in the editor", async () => {
  const doc = "plain words\n### Title\n";
  await withDocument(doc, async (app) => {
    await placeCaret(app, "plain ".length);
    await chord(app, Key.SHIFT, Key.END);
    await clickOn(app, await toolbarButton(app, "Ctrl+B"));
    await waitForText(app, "plain **words**\n### Title\n");
    assert.ok(await editorFocused(app), "the editor keeps the focus");
    await waitForLit(app, ["Ctrl+B"]);
    // A lit button runs the same command, which takes the format away.
    await clickOn(app, await toolbarButton(app, "Ctrl+B"));
    await waitForText(app, doc);
    await waitForLit(app, []);

    await placeCaret(app, doc.indexOf("Title") + 1);
    await waitFor(async () => (await headingMenu(app)).label === "H3", { message: "the H3 label" });
    const trigger = await find(app, ".tb-menu-trigger");
    await clickOn(app, trigger);
    assert.deepEqual(await headingMenu(app), { label: "H3", open: true, marked: 3 });
    await type(app, Key.ESCAPE);
    assert.equal((await headingMenu(app)).open, false, "Escape closes the drop-down");
    await clickOn(app, trigger);
    await clickOn(app, (await findAll(app, ".editor-pane .cm-line"))[0]);
    assert.equal((await headingMenu(app)).open, false, "a press outside closes the drop-down");
    assert.equal(await editorText(app), doc);

    await placeCaret(app, doc.indexOf("Title") + 1);
    await clickOn(app, trigger);
    await clickOn(app, (await findAll(app, ".tb-menu-item"))[1]);
    await waitForText(app, "plain words\n# Title\n");
    await waitFor(async () => (await headingMenu(app)).label === "H1", { message: "the H1 label" });
    assert.equal((await headingMenu(app)).open, false);
    assert.ok(await editorFocused(app), "the editor has the focus after choosing a level");
    assert.deepEqual((await shownLines(app))[1], "<cm-lp-h1>Title");

    await placeCaret(app, 2);
    await waitFor(async () => (await headingMenu(app)).label === "本文", { message: "the body label" });
    await clickOn(app, trigger);
    assert.deepEqual(await headingMenu(app), { label: "本文", open: true, marked: 0 });
  });
});

test("a syntax-bar edit is committed by Enter or by leaving the field, undone by Ctrl+Z, and Escape restores the construct", async () => {
  const doc = "see [site](url) ok\n# A **b**\nplain line\n";
  await withDocument(doc, async (app) => {
    const site = doc.indexOf("site") + 1;
    await placeCaret(app, site);
    await waitForSyntaxBar(app, "[site](url)");
    await retypeSyntaxBar(app, "[home](url)");
    await type(app, Key.ENTER);
    const edited = doc.replace("[site]", "[home]");
    await waitForText(app, edited);
    assert.ok(await editorFocused(app), "the editor takes the focus back");
    assert.equal((await caret(app)).head, doc.indexOf("[site]") + "[home](url)".length);
    assert.equal((await shownLines(app))[0], "see home ok");
    assert.equal(await app.exec(`return document.querySelector(".editor-pane .cm-lp-link").textContent;`), "home");

    await chord(app, Key.CONTROL, "z");
    await waitForText(app, doc);
    await waitForSyntaxBar(app, "[site](url)");

    // A toolbar button pressed while the field is being edited commits the
    // edit first and then runs on the text as edited.
    await retypeSyntaxBar(app, "[home](url)");
    await clickOn(app, await toolbarButton(app, "Ctrl+Shift+8"));
    await waitForText(app, `- ${edited}`);
    await chord(app, Key.CONTROL, "z");
    await chord(app, Key.CONTROL, "z");
    await waitForText(app, doc);
    await placeCaret(app, site);
    await waitForSyntaxBar(app, "[site](url)");

    await retypeSyntaxBar(app, "[gone](url)");
    await type(app, Key.ESCAPE);
    assert.equal(await syntaxBarValue(app), "[site](url)");
    assert.ok(!(await focusedClass(app)).includes("syntax-bar-input"), "the field gives up the focus");
    assert.equal(await editorText(app), doc);

    // Clicking into the document leaves the field, which commits.
    await retypeSyntaxBar(app, "[site](url)!");
    await clickOn(app, (await findAll(app, ".editor-pane .cm-line"))[2]);
    await waitForText(app, doc.replace("(url)", "(url)!"));
    await waitForSyntaxBar(app, "plain line");

    // Without a construct at the caret the whole line is the target.
    await retypeSyntaxBar(app, "other line");
    await type(app, Key.ENTER);
    await waitForText(app, doc.replace("(url)", "(url)!").replace("plain line", "other line"));

    // The innermost construct wins.
    const bold = doc.indexOf("**b**");
    await placeCaret(app, bold + 3);
    await waitForSyntaxBar(app, "**b**");
    await placeCaret(app, bold - 2);
    await waitForSyntaxBar(app, "# A **b**");
  });
});

test("a syntax-bar edit in progress is committed before a table button, a task box or an image handle changes the text", async () => {
  const table = "| a | b |\n|---|---|\n| 1 | 2 |";
  const doc = `${table}\n\n- [ ] task\n\n![p](${picture})\n\nsee [site](url) ok\n`;
  await withDocument(doc, async (app) => {
    const editLink = async (from, to) => {
      await placeCaret(app, (await editorText(app)).indexOf(from) + 1);
      await waitForSyntaxBar(app, from);
      await retypeSyntaxBar(app, to);
    };

    await editLink("[site](url)", "[one](url)");
    await clickOn(app, (await findAll(app, ".cm-lp-tbl-del.col"))[1]);
    let text = doc.replace(table, "| a |\n| --- |\n| 1 |").replace("[site]", "[one]");
    await waitForText(app, text);

    await placeCaret(app, text.indexOf("task"));
    await waitForSyntaxBar(app, "- [ ] task");
    await retypeSyntaxBar(app, "- [ ] task done");
    await clickOn(app, await find(app, ".cm-lp-check"));
    text = text.replace("- [ ] task", "- [x] task done");
    await waitForText(app, text);

    await editLink("[one](url)", "[two](url)");
    await waitFor(() => app.exec(`return document.querySelector(".cm-lp-img").naturalWidth === 400;`), {
      message: "the picture to load",
    });
    await pressAndMove(app, await find(app, ".cm-lp-imghandle"), [-200, 0]);
    await release(app);
    text = text.replace(`![p](${picture})`, `<img src="${picture}" alt="p" width="200">`).replace("[one]", "[two]");
    await waitForText(app, text);
  });
});

test("a syntax-bar edit still open when another tab comes forward is not written into that tab", async () => {
  const doc = "see [site](url) ok\n";
  const otherText = "0123456789 0123456789 0123456789\n";
  await withDocument(doc, async (app) => {
    const other = join(app.profile.files, "other.md");
    writeFileSync(other, otherText);
    await app.secondLaunch([other]);
    await waitForText(app, otherText);
    await chord(app, Key.CONTROL, Key.SHIFT, Key.TAB);
    await waitForText(app, doc);

    await placeCaret(app, doc.indexOf("site") + 1);
    await waitForSyntaxBar(app, "[site](url)");
    await retypeSyntaxBar(app, "[home](url)");
    await chord(app, Key.CONTROL, Key.TAB);
    await waitForText(app, otherText);
    // Leaving the field now must not write the old tab's edit here.
    await clickOn(app, (await findAll(app, ".editor-pane .cm-line"))[0]);
    await sleep(300);
    assert.equal(await editorText(app), otherText);
    await chord(app, Key.CONTROL, Key.SHIFT, Key.TAB);
    await waitForText(app, doc);
  });
});

// Where each toolbar child sits against the bar and the window, whether a
// button's content overflows it or something else lies over its centre, and
// what the bold button shows. (The font
// picker is narrow by design and cuts a long name with an ellipsis.)
const toolbarLayout = (app, bold) =>
  app.exec(
    `const bar = document.querySelector(".format-toolbar");
    const box = bar.getBoundingClientRect();
    const kids = [...bar.children].map((c) => c.getBoundingClientRect());
    const bold = bar.querySelector('.tb-btn[aria-label="' + arguments[0] + '"]');
    const view = document.documentElement.getBoundingClientRect().right;
    return {
      width: Math.round(view),
      rows: new Set(kids.map((r) => Math.round(r.top + r.height / 2))).size,
      clipped: kids.filter((r) => r.left < box.left || r.right > box.right || r.width === 0).length
        + [...bar.querySelectorAll(".tb-btn, .tb-right button")]
          .filter((b) => b.scrollWidth > b.clientWidth + 1 || b.getBoundingClientRect().right > view).length,
      barFitsWindow: box.right <= view,
      covered: [...bar.querySelectorAll(".tb-btn, .tb-right button, .tb-right select")].filter((b) => {
        const r = b.getBoundingClientRect();
        return !b.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2));
      }).length,
      labelsShown: [...bar.querySelectorAll(".tb-key")].filter((k) => k.offsetWidth > 0).length,
      boldTitle: bold?.title ?? null,
    };`,
    bold,
  );

test("the default window holds the whole toolbar in one row in every language, with labels back in a wider window", async () => {
  const languages = [
    ["ja", "太字", "太字（Ctrl+B）"],
    ["en", "Bold", "Bold (Ctrl+B)"],
    ["es", "Negrita", "Negrita (Ctrl+B)"],
    ["zh", "粗体", "粗体（Ctrl+B）"],
  ];
  await withProfile(async (profile) => {
    await withApp({ profile, keepViewZoom: true }, async (app) => {
      for (const [locale, bold, tooltip] of languages) {
        // The mark tells the reloaded page from the one it replaces.
        await app.exec(
          `window.beforeReload = true; localStorage.setItem("locale", arguments[0]); location.reload();`,
          locale,
        );
        await waitFor(
          async () =>
            await app
              .exec(
                `return !window.beforeReload && !!document.querySelector('.format-toolbar .tb-btn[aria-label="' + arguments[0] + '"]');`,
                bold,
              )
              .catch(() => false),
          { message: `the ${locale} toolbar` },
        );
        assert.deepEqual(
          await toolbarLayout(app, bold),
          { width: 1000, rows: 1, clipped: 0, barFitsWindow: true, covered: 0, labelsShown: 0, boldTitle: tooltip },
          `${locale} at 1200 px`,
        );
      }
      await app.driver.manage().window().setRect({ width: 1600, height: 900 });
      await waitFor(async () => (await toolbarLayout(app, "粗体")).labelsShown === 23, { message: "the labels back" });
      const wide = await toolbarLayout(app, "粗体");
      assert.ok(wide.width > 1300, `a window ${wide.width} px wide`);
      assert.deepEqual(wide, { ...wide, rows: 1, clipped: 0, barFitsWindow: true, covered: 0, boldTitle: "Ctrl+B" });
    });
  });
});
