// What is typed in the live view lands where the caret is shown, and the
// widgets' write-backs keep the text they do not mean to change.

import { spawn } from "node:child_process";
import { test } from "node:test";
import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { run, settle, waitFor, withApp, withProfile } from "./harness.mjs";
import { VIEW, chord, editorText, placeCaret, tabs, type } from "./workspace-helpers.mjs";
import {
  clickOn,
  find,
  findAll,
  hover,
  moveBy,
  picture,
  pressAndMove,
  release,
  resetDocument,
  retypeSyntaxBar,
  shownLines,
  waitForSyntaxBar,
  waitForText,
  withDocument,
} from "./live-helpers.mjs";

const table = "| A | B |\n|---|---|\n| 1 | 2 |";
const typedRow = "| 1 | 2 |xyz";

async function goToLine(app, line) {
  await chord(app, Key.CONTROL, "g");
  await waitFor(() => app.exec(`return document.activeElement?.classList.contains("goto-field");`), {
    message: "the go-to-line box",
  });
  await type(app, `${line}${Key.ENTER}`);
  await waitFor(() => app.exec(`return !document.querySelector(".goto-overlay");`), { message: "the box to close" });
}

async function searchFor(app, text) {
  await chord(app, Key.CONTROL, "f");
  await waitFor(() => app.exec(`return document.activeElement?.name === "search";`), { message: "the search field" });
  await type(app, `${text}${Key.ENTER}`);
  await waitFor(() => app.exec(`return !${VIEW}.state.selection.main.empty;`), { message: "the match selected" });
}

test("typing on a table's line writes where the caret stands and shows the table's source there", async () => {
  const cases = [
    {
      name: "Ctrl+G onto a row",
      doc: `${table}\n\nafter`,
      reach: (app) => goToLine(app, 3),
    },
    {
      name: "a click on a cell",
      doc: `${table}\n\nafter`,
      reach: async (app) => clickOn(app, await find(app, ".cm-lp-table tbody td:nth-child(2)")),
    },
    {
      name: "a search match in a cell",
      doc: `${table}\n\nafter`,
      reach: async (app) => {
        await searchFor(app, "2 |");
        // The match shows where it is, in the source.
        assert.equal((await shownLines(app))[2], "| 1 | 2 |");
        await type(app, Key.ESCAPE);
      },
    },
    {
      name: "Ctrl+End over a closing table",
      doc: `before\n\n${table}`,
      reach: (app) => chord(app, Key.CONTROL, Key.END),
    },
    {
      name: "an undo that puts the caret back into a row",
      doc: `${table}\n\nafter`,
      reach: async (app) => {
        await placeCaret(app, table.length);
        await type(app, "q");
        await waitForText(app, `${table}q\n\nafter`);
        await placeCaret(app, table.length + 3);
        assert.equal((await shownLines(app))[0], "{table}");
        await chord(app, Key.CONTROL, "z");
        await waitForText(app, `${table}\n\nafter`);
      },
    },
  ];
  // A place away from the table: the end of the text, or its start when the table closes it.
  const away = (text) => (text.startsWith("before") ? 0 : text.length);
  await withDocument("start\n", async (app) => {
    for (const { name, doc, reach } of cases) {
      await resetDocument(app, doc);
      await placeCaret(app, away(doc));
      await waitFor(async () => (await shownLines(app)).includes("{table}"), { message: `${name}: the table drawn` });
      await reach(app);
      await type(app, `${Key.END}xyz`);
      const expected = doc.replace(table, table.replace("| 1 | 2 |", typedRow));
      await waitForText(app, expected);
      assert.deepEqual(await shownLines(app), expected.split("\n"), `${name}: the table's lines as typed`);
      // Away from the table it is drawn again.
      await placeCaret(app, away(expected));
      await waitFor(async () => (await shownLines(app)).includes("{table}"), {
        message: `${name}: the table drawn again`,
      });
      assert.equal(await editorText(app), expected, name);
    }
  });
});

test("a table typed line by line, and the Table command's template typed over, stay as typed", async () => {
  await withDocument("intro\n", async (app) => {
    const typed = "| a | b |\n|---|---|\n| 1 | 2 |\n\nafter";
    await placeCaret(app, "intro\n".length);
    for (const line of typed.split("\n")) await type(app, `${line}${Key.ENTER}`);
    await waitForText(app, `intro\n${typed}\n`);
    assert.deepEqual(await shownLines(app), ["intro", "{table}", "", "after", ""]);

    await resetDocument(app, "intro\n");
    await placeCaret(app, "intro".length);
    await chord(app, Key.CONTROL, Key.SHIFT, "t");
    await waitFor(async () => (await editorText(app)).includes("列1"), { message: "the template" });
    await type(app, "Name");
    const template = "| Name | 列2 |\n| --- | --- |\n| セル | セル |\n| セル | セル |\n";
    await waitForText(app, `intro\n\n${template}\n`);
    assert.deepEqual(await shownLines(app), ["intro", "", ...template.split("\n"), ""]);
  });
});

/** Header texts and row count of each drawn table. */
const drawnTables = (app) =>
  app.exec(`return [...document.querySelectorAll(".cm-lp-table")].map((t) => ({
    header: [...t.querySelectorAll("thead th:not(.cm-lp-tbl-gutter)")].map((th) => th.firstChild?.textContent ?? ""),
    rows: t.querySelectorAll("tbody tr").length,
  }));`);

test("a table's rewrite keeps the list item it stands in and the cells beyond its header", async () => {
  const listed = "- | a | b |\n  |---|---|\n  | 1 | 2 |\n  | 3 | 4 |";
  const wide = "| a | b |\n|---|---|\n| 1 | 2 | 3 |\n| x | y |";
  const cases = [
    ["a row of a table in a list item", listed, ".row", 0, "- | a | b |\n  | --- | --- |\n  | 3 | 4 |"],
    ["another row than the wide one", wide, ".row", 1, "| a | b |\n| --- | --- |\n| 1 | 2 | 3 |"],
    ["a column beside a wide row", wide, ".col", 0, "| b |\n| --- |\n| 2 | 3 |\n| y |"],
  ];
  await withDocument("start\n", async (app) => {
    for (const [name, table, kind, index, rewritten] of cases) {
      const doc = `${table}\n\nend`;
      await resetDocument(app, doc);
      await placeCaret(app, doc.length);
      await waitFor(async () => (await drawnTables(app)).length === 1, { message: `${name}: the table drawn` });
      assert.deepEqual((await drawnTables(app))[0].header, ["a", "b"], `${name}: no column for the list marker`);
      await clickOn(app, (await findAll(app, `.cm-lp-tbl-del${kind}`))[index]);
      await waitForText(app, `${rewritten}\n\nend`);
    }
  });
});

test("image and link addresses with balanced parentheses are read whole, and a resize writes the whole address", async () => {
  const address = picture.replace(";base64", ";name=(p);base64");
  const doc = `![a](${address})\n\n| link |\n|---|\n| [w](https://example.com/Foo_(bar)) |\n\nend`;
  await withDocument(doc, async (app) => {
    await placeCaret(app, doc.length);
    await waitFor(() => app.exec(`return !!document.querySelector(".cm-lp-table a");`), { message: "the table drawn" });
    assert.equal(await app.exec(`return document.querySelector(".cm-lp-img").getAttribute("src");`), address);
    assert.deepEqual(
      await app.exec(
        `const a = document.querySelector(".cm-lp-table a"); return [a.textContent, a.getAttribute("href")];`,
      ),
      ["w", "https://example.com/Foo_(bar)"],
    );
    await hover(app, await find(app, ".cm-lp-img"));
    await pressAndMove(app, await find(app, ".cm-lp-imghandle"), [-40, 0]);
    await release(app);
    await waitFor(async () => /^<img src="[^"]*" alt="a" width="\d+">\n/.test(await editorText(app)), {
      message: "the resized image",
    });
    assert.equal((await editorText(app)).match(/src="([^"]*)"/)[1], address);
  });
});

test("a resize released after its picture went with a tab switch writes nothing, in either document", async () => {
  const first = `![p](${picture})\n\nfirst`;
  // Pictures at both ends: a position taken from the gone picture would find one.
  const second = `![q](${picture})\n\nsecond ![r](${picture})`;
  await withDocument(first, async (app) => {
    await chord(app, Key.CONTROL, "n");
    await waitFor(async () => (await editorText(app)) !== first, { message: "the new tab" });
    await resetDocument(app, second);
    await chord(app, Key.CONTROL, Key.SHIFT, Key.TAB);
    await waitForText(app, first);
    await placeCaret(app, first.length);
    await waitFor(() => app.exec(`return document.querySelector(".cm-lp-img")?.naturalWidth === 400;`), {
      message: "the picture",
    });
    await hover(app, await find(app, ".cm-lp-img"));
    await pressAndMove(app, await find(app, ".cm-lp-imghandle"), [-100, 0]);
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys(Key.TAB).keyUp(Key.CONTROL).perform();
    await waitForText(app, second);
    await moveBy(app, -50, 0);
    await release(app);
    // Give a stray write-back the time it would take.
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await editorText(app), second);
    await chord(app, Key.CONTROL, Key.SHIFT, Key.TAB);
    await waitForText(app, first);
  });
});

test("the syntax bar shows the construct of the tab and layout in view, and edits write there", async () => {
  const doc = "**bold** word\nplain line\n";
  await withDocument(doc, async (app) => {
    await placeCaret(app, 3);
    await waitForSyntaxBar(app, "**bold**");

    // A new tab: the bar shows its line, and an edit there stays there.
    await chord(app, Key.CONTROL, "n");
    await waitForSyntaxBar(app, "");
    await retypeSyntaxBar(app, "new text");
    await type(app, Key.ENTER);
    await waitForText(app, "new text");
    await chord(app, Key.CONTROL, Key.SHIFT, Key.TAB);
    await waitForText(app, doc);
    await waitForSyntaxBar(app, "**bold**");

    // Back from the source layout, the bar follows the caret moved there.
    const layout = async (value) => {
      await (await find(app, `.view-select option[value="${value}"]`)).click();
      await waitFor(() => app.exec(`return document.querySelector(".view-select").value === arguments[0];`, value), {
        message: `the ${value} layout`,
      });
    };
    await layout("source");
    await placeCaret(app, doc.indexOf("plain") + 2);
    await layout("live");
    await waitForSyntaxBar(app, "plain line");
    await retypeSyntaxBar(app, "plain changed");
    await type(app, Key.ENTER);
    await waitForText(app, doc.replace("plain line", "plain changed"));
  });
});

/** Runs `body` with the X server's keyboard layout set to `layout`, then puts the old one back. */
async function withKeyboardLayout(layout, body) {
  const old = /^layout:\s*(\S+)/m.exec((await run("setxkbmap", ["-query"])).stdout)?.[1] ?? "us";
  assert.equal((await run("setxkbmap", [layout])).status, 0, `setxkbmap ${layout}`);
  try {
    return await body();
  } finally {
    await run("setxkbmap", [old]);
  }
}

test("under Cyrillic and Greek layouts the editor's and the window's shortcuts act on their physical keys", async () => {
  // The character each layout types on the keys B, I, E, K, X, N, S, G and W.
  const layouts = [
    { layout: "ru", on: { b: "и", i: "ш", e: "у", k: "л", x: "ч", n: "т", s: "ы", g: "п", w: "ц" } },
    { layout: "gr", on: { b: "β", i: "ι", e: "ε", k: "κ", x: "χ", n: "ν", s: "σ", g: "γ", w: "ς" } },
  ];
  /** @type {[letter: string, shift: boolean, expected: string][]} */
  const formats = [
    ["b", false, "**word**"],
    ["i", false, "*word*"],
    ["e", false, "`word`"],
    ["k", false, "[word](url)"],
    ["x", true, "~~word~~"],
  ];
  await withProfile(async (profile) => {
    await withApp({ profile }, async (app) => {
      await placeCaret(app, 0);
      await app.exec(
        `window.addEventListener("keydown", (e) => { if (e.ctrlKey && e.key.length === 1) window.__pressed = [e.key, e.code, e.keyCode]; }, true);`,
      );
      for (const { layout, on } of layouts) {
        await withKeyboardLayout(layout, async () => {
          for (const [letter, shift, expected] of formats) {
            await resetDocument(app, "word");
            await app.exec(`${VIEW}.dispatch({ selection: { anchor: 0, head: 4 } });`);
            await (shift ? chord(app, Key.CONTROL, Key.SHIFT, on[letter]) : chord(app, Key.CONTROL, on[letter]));
            await waitFor(async () => (await editorText(app)) === expected, {
              message: `Ctrl+${shift ? "Shift+" : ""}${letter.toUpperCase()} under ${layout}`,
            });
          }
          // The keys report their own letters and no key code, as users' keyboards do.
          const [key, code, keyCode] = await app.exec(`return window.__pressed;`);
          assert.deepEqual([key.toLowerCase(), code, keyCode], [on.x, "KeyX", 0]);

          const count = (await tabs(app)).length;
          await chord(app, Key.CONTROL, on.n);
          await waitFor(async () => (await tabs(app)).length === count + 1, { message: `Ctrl+N under ${layout}` });
          await type(app, `saved under ${layout}`);
          const file = join(profile.files, `${layout}.md`);
          profile.scriptDialogs({ save: [file] });
          await chord(app, Key.CONTROL, on.s);
          await waitFor(() => existsSync(file) && readFileSync(file, "utf8") === `saved under ${layout}`, {
            message: `Ctrl+S under ${layout}`,
          });
          await chord(app, Key.CONTROL, on.g);
          await waitFor(() => app.exec(`return !!document.querySelector(".goto-overlay");`), {
            message: `Ctrl+G under ${layout}`,
          });
          await type(app, Key.ESCAPE);
          await waitFor(() => app.exec(`return !document.querySelector(".goto-overlay");`), {
            message: "the box to close",
          });
          await chord(app, Key.CONTROL, on.w);
          await waitFor(async () => (await tabs(app)).length === count, { message: `Ctrl+W under ${layout}` });
        });
      }
    });
  });
});

test("typing after a list and after a fenced block starts plain paragraphs", async () => {
  /** @type {[name: string, lines: string[], expected: string, rest?: string][]} */
  const cases = [
    ["Enter twice to leave a list", ["- a", "b", "", "para"], "- a\n- b\n\npara"],
    ["Enter twice after a numbered list", ["1. a", "", "para"], "1. a\n\npara"],
    ["a line after a fenced block", ["```", "code", "```", "after"], "```\ncode\n```\nafter"],
    [
      "a line after a fenced block with a language",
      ["```js", "let a = 1;", "```", "after"],
      "```js\nlet a = 1;\n```\nafter",
    ],
    [
      "a line after a fenced block ending in a nested line",
      ["```js", "if (a) {", "b();", "}", "```", "after"],
      "```js\nif (a) {\n  b();\n  }\n  ```\nafter",
    ],
    [
      "a line after a fenced block in the middle of the text",
      ["```", "code", "```", "after"],
      "```\ncode\n```\nafter\nend",
      "\nend",
    ],
  ];
  await withDocument("start\n", async (app) => {
    for (const [name, lines, expected, rest = ""] of cases) {
      await resetDocument(app, rest);
      for (const [i, line] of lines.entries()) await type(app, i ? `${Key.ENTER}${line}` : line);
      await waitFor(async () => (await editorText(app)) === expected, { message: name });
    }
  });
});

test("a new tab starts at its own top, and the view-mode drop-down hands the keys back to the text", async () => {
  await withProfile(async (profile) => {
    const long = join(profile.files, "long.md");
    const other = join(profile.files, "other.md");
    writeFileSync(long, Array.from({ length: 400 }, (_, i) => `line ${i}`).join("\n"));
    writeFileSync(other, Array.from({ length: 400 }, (_, i) => `other ${i}`).join("\n"));
    await withApp({ profile, args: [long] }, async (app) => {
      await waitFor(async () => (await editorText(app)).startsWith("line 0"), { message: "the long file" });
      await placeCaret(app, 0);
      await chord(app, Key.CONTROL, Key.END);
      const scrollTop = () => app.exec(`return document.querySelector(".editor-pane .cm-scroller").scrollTop;`);
      await waitFor(async () => (await scrollTop()) > 1000, { message: "the end of the long file in view" });
      profile.scriptDialogs({ open: [other] });
      await chord(app, Key.CONTROL, "o");
      await waitFor(async () => (await editorText(app)).startsWith("other 0"), { message: "the other file" });
      await waitFor(async () => (await scrollTop()) === 0, { message: "the other file at its top" });
      // Back in the first tab, it is where it was left.
      await chord(app, Key.CONTROL, Key.SHIFT, Key.TAB);
      await waitFor(async () => (await editorText(app)).startsWith("line 0"), { message: "the long file again" });
      await waitFor(async () => (await scrollTop()) > 1000, { message: "the long file's end in view again" });

      // A layout chosen with the keyboard on the drop-down.
      await app.exec(`document.querySelector(".view-select").focus();`);
      const before = await app.exec(`return document.querySelector(".view-select").value;`);
      await type(app, Key.ARROW_DOWN);
      await waitFor(async () => (await app.exec(`return document.querySelector(".view-select").value;`)) !== before, {
        message: "another layout",
      });
      const chosen = await app.exec(`return document.querySelector(".view-select").value;`);
      await type(app, "b");
      await waitFor(async () => (await editorText(app)).includes("b"), { message: "the letter typed into the text" });
      assert.equal(await app.exec(`return document.querySelector(".view-select").value;`), chosen);
    });
  });
});

test("the toolbar is one row in the default window and keeps its size, like the syntax bar, over a long document", async () => {
  const bars = (app) =>
    app.exec(`const tb = document.querySelector(".format-toolbar");
      const tops = [...tb.children].map((c) => Math.round(c.getBoundingClientRect().top + c.getBoundingClientRect().height / 2));
      const cut = [...tb.querySelectorAll(".tb-key")].filter((k) => k.scrollWidth > k.clientWidth + 1).length;
      return { width: innerWidth, rows: new Set(tops).size, toolbar: tb.offsetHeight, syntaxBar: document.querySelector(".syntax-bar").offsetHeight, cut };`);
  const short = await withDocument("short\n", (app) => bars(app));
  assert.deepEqual(short, { width: 1200, rows: 1, toolbar: short.toolbar, syntaxBar: 32, cut: 0 });
  assert.ok(short.toolbar >= 42, `toolbar ${short.toolbar}px`);
  const long = Array.from(
    { length: 6000 },
    (_, i) => `Line ${i} with **bold** text and a [link](https://x.y/${i}).`,
  ).join("\n");
  assert.deepEqual(await withDocument(long, (app) => bars(app)), short);
});

test("a Japanese input-method composition on a table's row and a list item ends as the composed text there", async () => {
  await withProfile(async (profile) => {
    // The engine's script runs on the system's Python, which has its bindings.
    const env = { ...profile.env, GTK_IM_MODULE: "ibus", XMODIFIERS: "@im=ibus", PATH: `/usr/bin:${profile.env.PATH}` };
    Object.assign(profile.env, env);
    const daemon = spawn("ibus-daemon", ["--xim", "--replace", "--panel", "disable", "--cache", "refresh"], {
      env,
      stdio: "ignore",
    });
    const xdotool = (...args) => run("xdotool", args, { env });
    const doc = `${table}\n\n- item\n`;
    const file = join(profile.files, "ime.md");
    writeFileSync(file, doc);
    await settle(
      () =>
        withApp({ profile, args: [file] }, async (app) => {
          await waitFor(async () => (await editorText(app)) === doc, { message: "the document" });
          // The engine list is read in the background after the daemon starts.
          await waitFor(
            async () => {
              await run("ibus", ["engine", "anthy"], { env });
              return (await run("ibus", ["engine"], { env })).stdout.trim() === "anthy";
            },
            { timeout: 30000, interval: 500, message: "the Japanese engine" },
          );
          /** @type {[name: string, at: number, keys: string, composed: string, shown: string[]][]} */
          const cases = [
            ["a table row", table.length, "nihongo", "にほんご", ["| A | B |", "|---|---|", "| 1 | 2 |にほんご"]],
            ["a list item", doc.indexOf("item") + 4, "kana", "かな", ["{table}", "", "• itemかな"]],
          ];
          let expected = doc;
          for (const [name, at, keys, composed, shown] of cases) {
            const pos = expected.indexOf(doc.slice(at - 4, at)) + 4;
            await placeCaret(app, pos);
            // Ctrl+J puts the engine in hiragana input; it stays so.
            if (expected === doc) await xdotool("key", "ctrl+j");
            await xdotool("type", "--delay", "60", keys);
            await xdotool("key", "Return");
            expected = expected.slice(0, pos) + composed + expected.slice(pos);
            await waitFor(async () => (await editorText(app)) === expected, { message: `${name}: the composed text` });
            assert.deepEqual((await shownLines(app)).slice(0, shown.length), shown, name);
          }
        }),
      () => void daemon.kill(),
    );
  });
});
