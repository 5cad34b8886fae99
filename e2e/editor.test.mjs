// The editor pane in the real engine: its keys and their precedence, the
// Edit menu, word-segment clicks, image data pills, themes and wrapping.

import { test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { isDeepStrictEqual } from "node:util";
import { By, Key, Origin } from "selenium-webdriver";
import { run, waitFor, withApp, withProfile } from "./harness.mjs";
import { markSelection, parseSelection } from "../tests/shared/selection.mjs";
import {
  VIEW,
  chord,
  editorText,
  placeCaret,
  tabs,
  type,
  waitForActiveFile,
  writeSettingsFile,
} from "./workspace-helpers.mjs";

/** Replaces the main editor's text and selection and focuses it. */
function setMarked(app, doc) {
  const { text, ranges } = parseSelection(doc);
  return app.exec(
    `const v = ${VIEW}; const S = v.state.selection.constructor;
     v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: arguments[0] },
                  selection: S.create(arguments[1].map(([a, h]) => S.range(a, h))) });
     v.focus();`,
    text,
    ranges,
  );
}

/** The main editor's text with its selection written in, each range from its start. */
async function shownMarked(app) {
  const { text, ranges } = await app.exec(`const v = ${VIEW};
    return { text: v.state.doc.toString(), ranges: v.state.selection.ranges.map(({ from, to }) => ({ from, to })) };`);
  return markSelection(text, ranges);
}

const selectedTexts = (app) =>
  app.exec(`const v = ${VIEW}; return v.state.selection.ranges.map((r) => v.state.sliceDoc(r.from, r.to));`);

/**
 * Starts the program on a file holding `text`, with `settings` in its
 * settings file, runs `body` with it and tidies up.
 */
function withDocumentFile(text, settings, body) {
  return withProfile((profile) => {
    const file = join(profile.files, "doc.md");
    writeFileSync(file, text);
    writeSettingsFile(profile, { autoSave: false, ...settings });
    return withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      await waitFor(async () => (await editorText(app)) === text, { message: "the document's text" });
      return body(app);
    });
  });
}

/** Waits until `read` answers `expected`; if it never does, fails showing the difference. */
async function settlesTo(read, expected, message) {
  let seen;
  try {
    await waitFor(async () => isDeepStrictEqual((seen = await read()), expected), { message });
  } catch {
    assert.deepEqual(seen, expected, message);
  }
}

const keyNames = {
  Ctrl: Key.CONTROL,
  Shift: Key.SHIFT,
  Enter: Key.ENTER,
  Escape: Key.ESCAPE,
  Backspace: Key.BACK_SPACE,
  Delete: Key.DELETE,
  Left: Key.ARROW_LEFT,
  Right: Key.ARROW_RIGHT,
  Up: Key.ARROW_UP,
  Tab: Key.TAB,
  Home: Key.HOME,
  End: Key.END,
};

/** Presses a chord written like "Ctrl+Shift+8". */
const press = (app, combo) => chord(app, ...combo.split(/\+(?!$)/).map((k) => keyNames[k] ?? k));

// ---- the menu bar ------------------------------------------------------------

const menuTitle = (app, label) =>
  app.driver.findElement(
    By.xpath(`//div[contains(@class,"menubar-title") and starts-with(., ${JSON.stringify(label)})]`),
  );
const menuRow = (app, label) =>
  app.driver.findElement(
    By.xpath(`//div[contains(@class,"menu-row")][span[@class="menu-label" and text()=${JSON.stringify(label)}]]`),
  );

/** Opens the menu `title`, hovers through the submenus of `path` and clicks its last entry. */
async function chooseFromMenu(app, title, ...path) {
  await (await menuTitle(app, title)).click();
  for (const label of path.slice(0, -1)) {
    // Element clicks move the real pointer behind the back of the action state.
    await app.driver
      .actions()
      .move({ x: 1, y: 1 })
      .move({ origin: await menuRow(app, label) })
      .perform();
  }
  await (await menuRow(app, path.at(-1))).click();
}

// ---- keys ----------------------------------------------------------------------

test("every editing key acts on the text in both layouts, digits and punctuation by their physical key", async () => {
  const table = "| ⟨列1⟩ | 列2 |\n| --- | --- |\n| セル | セル |\n| セル | セル |\n";
  const cases = [
    { keys: "Ctrl+b", before: "plain ⟨text⟩ here", after: "plain **⟨text⟩** here" },
    { keys: "Ctrl+b", before: "plain **⟨text⟩** here", after: "plain ⟨text⟩ here" },
    { keys: "Ctrl+b", before: "plain ⟨**text**⟩ here", after: "plain ⟨text⟩ here" },
    { keys: "Ctrl+b", before: "a‸b", after: "a**‸**b" },
    { keys: "Ctrl+i", before: "**⟨word⟩**", after: "*⟨word⟩*" },
    { keys: "Ctrl+Shift+x", before: "⟨gone⟩", after: "~~⟨gone⟩~~" },
    { keys: "Ctrl+e", before: "⟨a⟩ and ⟨b⟩", after: "`⟨a⟩` and `⟨b⟩`" },
    { keys: "Ctrl+3", before: "### ‸x", after: "‸x" },
    { keys: "Ctrl+3", before: "# ‸x", after: "### ‸x" },
    { keys: "Ctrl+1", before: "##   ‸Title", after: "# ‸Title" },
    { keys: "Ctrl+0", before: "‸x", after: "‸x" },
    { keys: "Ctrl+0", before: "##### ‸x", after: "‸x" },
    { keys: "Ctrl+2", before: "## ⟨a\nb⟩", after: "⟨a\n## b⟩" },
    { keys: "Ctrl+6", before: "‸x", after: "###### ‸x" },
    { keys: "Ctrl+Shift+8", before: "⟨- a\n- b\nc⟩", after: "⟨- a\n- b\n- c⟩" },
    { keys: "Ctrl+Shift+8", before: "⟨- a\n- b\n- c⟩", after: "⟨a\nb\nc⟩" },
    { keys: "Ctrl+Shift+7", before: "⟨x\ny\nz⟩", after: "1. ⟨x\n1. y\n1. z⟩" },
    { keys: "Ctrl+Shift+9", before: "‸task", after: "- [ ] ‸task" },
    { keys: "Ctrl+Shift+.", before: "‸quote", after: "> ‸quote" },
    { keys: "Ctrl+k", before: "see ⟨site⟩", after: "see [site](⟨url⟩)" },
    { keys: "Ctrl+k", before: "‸", after: "[リンクテキスト](⟨url⟩)" },
    { keys: "Ctrl+Shift+p", before: "⟨pic⟩", after: "![pic](⟨url⟩)" },
    { keys: "Ctrl+Shift+e", before: "⟨a⟩", after: "```‸\na\n```" },
    { keys: "Ctrl+Shift+t", before: "‸", after: table },
    { keys: "Ctrl+Shift+t", before: "te‸xt", after: "text\n\n" + table },
    { keys: "Ctrl+Shift+l", before: "la‸st", after: "last\n\n---\n‸" },
    { keys: "Ctrl+Shift+l", before: "  ‸\nnext", after: "  ---\n‸\nnext" },
    // The Markdown keys run first: Enter continues a list item or a quote.
    { keys: "Enter", before: "- item‸", after: "- item\n- ‸" },
    { keys: "Enter", before: "- [ ] todo‸", after: "- [ ] todo\n- [ ] ‸" },
    { keys: "Enter", before: "> said‸", after: "> said\n> ‸" },
    { keys: "Backspace", before: "- ‸", after: "‸" },
    { keys: "Backspace", before: "> ‸", after: "‸" },
    { keys: "Tab", before: "- ‸a", after: "  - ‸a" },
    { keys: "Shift+Tab", before: "  - ‸a", after: "- ‸a" },
  ];
  await withDocumentFile("start\n", { defaultLayout: "source" }, async (app) => {
    const failures = [];
    for (const layout of ["ソース画面", "ライブ画面"]) {
      await chooseFromMenu(app, "表示", "表示モード", layout);
      for (const { keys, before, after } of cases) {
        await setMarked(app, before);
        await press(app, keys);
        const shown = await shownMarked(app);
        if (shown !== after) failures.push(`${layout}: ${keys} on ${JSON.stringify(before)}: ${JSON.stringify(shown)}`);
      }
    }
    assert.deepEqual(failures, []);
  });
});

// What each chord types under other keyboard layouts: Shift turns the digits
// and the full stop into other characters (on the Spanish and German layouts
// Ctrl+Shift+7 is Ctrl+/, the library's comment toggle), and on the French
// one the digits themselves need Shift. The French full stop lies on another
// key, so that chord is left out there.
const keyboardLayouts = [
  {
    layout: "es",
    typed: { "Ctrl+Shift+7": "/", "Ctrl+Shift+8": "(", "Ctrl+Shift+9": ")", "Ctrl+Shift+.": ":", "Ctrl+2": "2" },
  },
  {
    layout: "de",
    typed: { "Ctrl+Shift+7": "/", "Ctrl+Shift+8": "(", "Ctrl+Shift+9": ")", "Ctrl+Shift+.": ":", "Ctrl+2": "2" },
  },
  {
    layout: "jp",
    typed: { "Ctrl+Shift+7": "'", "Ctrl+Shift+8": "(", "Ctrl+Shift+9": ")", "Ctrl+Shift+.": ">", "Ctrl+2": "2" },
  },
  { layout: "fr", typed: { "Ctrl+Shift+7": "7", "Ctrl+Shift+8": "8", "Ctrl+Shift+9": "9", "Ctrl+2": "é" } },
];

/** Runs `body` with the X server's keyboard layout set to `layout`, then puts the old one back. */
async function withKeyboardLayout(layout, body) {
  const query = (await run("setxkbmap", ["-query"])).stdout;
  const old = /^layout:\s*(\S+)/m.exec(query)?.[1] ?? "us";
  assert.equal((await run("setxkbmap", [layout])).status, 0, `setxkbmap ${layout}`);
  try {
    return await body();
  } finally {
    await run("setxkbmap", [old]);
  }
}

test("under other keyboard layouts the prefix and heading keys stay on their physical keys", async () => {
  const cases = [
    { keys: "Ctrl+Shift+7", before: "‸x", after: "1. ‸x" },
    { keys: "Ctrl+Shift+8", before: "‸x", after: "- ‸x" },
    { keys: "Ctrl+Shift+9", before: "‸x", after: "- [ ] ‸x" },
    { keys: "Ctrl+Shift+.", before: "‸x", after: "> ‸x" },
    { keys: "Ctrl+2", before: "‸x", after: "## ‸x" },
  ];
  await withDocumentFile("start\n", { defaultLayout: "source" }, async (app) => {
    await placeCaret(app, 0);
    await app.exec(
      `window.addEventListener("keydown", (e) => { if (e.ctrlKey && e.key.length === 1) window.__typed = e.key; }, true);`,
    );
    const failures = [];
    for (const { layout, typed } of keyboardLayouts) {
      await withKeyboardLayout(layout, async () => {
        for (const { keys, before, after } of cases.filter((c) => c.keys in typed)) {
          await setMarked(app, before);
          await press(app, keys);
          assert.equal(await app.exec(`return window.__typed;`), typed[keys], `${keys} under the ${layout} layout`);
          const shown = await shownMarked(app);
          if (shown !== after)
            failures.push(`${layout}: ${keys} on ${JSON.stringify(before)}: ${JSON.stringify(shown)}`);
        }
      });
    }
    assert.deepEqual(failures, []);
  });
});

test("Ctrl+I, Ctrl+Shift+L and Ctrl+G are the program's, not the library's; Ctrl+H and Ctrl+F open one search panel at the top", async () => {
  const doc = "alpha word beta\nword again\n";
  await withDocumentFile(doc, {}, async (app) => {
    // The library would select the enclosing syntax, keeping the text.
    await setMarked(app, "alpha ⟨word⟩ beta\nword again\n");
    await press(app, "Ctrl+i");
    assert.equal(await shownMarked(app), "alpha *⟨word⟩* beta\nword again\n");

    // The library would select both "word"s.
    await setMarked(app, "alpha ⟨word⟩ beta\nword again\n");
    await press(app, "Ctrl+Shift+l");
    assert.equal(await shownMarked(app), "alpha word beta\n\n---\n‸\nword again\n");

    await setMarked(app, "‸" + doc);
    await press(app, "Ctrl+h");
    const panel = () =>
      app.exec(`const pane = document.querySelector(".editor-pane");
        return {
          top: [...pane.querySelectorAll(".cm-panels-top .cm-search")].length,
          all: [...pane.querySelectorAll(".cm-search")].length,
          focused: document.activeElement?.matches(".cm-search input[name=search]") ?? false,
          query: pane.querySelector(".cm-search input[name=search]")?.value ?? null,
          placeholders: [...pane.querySelectorAll(".cm-search .cm-textfield")].map((f) => f.placeholder),
        };`);
    const placeholders = ["検索", "置換"];
    assert.deepEqual(await panel(), { top: 1, all: 1, focused: true, query: "", placeholders });
    await type(app, "again");

    // Back in the text with the panel open, the library's Ctrl+G would select "again".
    await placeCaret(app, 0);
    await press(app, "Ctrl+g");
    await waitFor(() => app.exec(`return document.activeElement?.classList.contains("goto-field");`), {
      message: "the go-to-line dialog",
    });
    assert.equal(await shownMarked(app), "‸" + doc);
    await press(app, "Escape");
    await waitFor(async () => !(await app.exec(`return !!document.querySelector(".goto-overlay");`)), {
      message: "the dialog to close",
    });

    await placeCaret(app, 0);
    await press(app, "Ctrl+f");
    assert.deepEqual(await panel(), { top: 1, all: 1, focused: true, query: "again", placeholders });
  });
});

test("a format key is one undo step, apart from the typing before it and across all ranges; a pasted address links a selection", async () => {
  await withDocumentFile("hello", {}, async (app) => {
    await placeCaret(app, 5);
    await type(app, " world");
    await press(app, "Ctrl+Shift+Left");
    await press(app, "Ctrl+b");
    assert.equal(await shownMarked(app), "hello **⟨world⟩**");
    await press(app, "Ctrl+z");
    assert.equal(await shownMarked(app), "hello ⟨world⟩");
    await press(app, "Ctrl+z");
    assert.equal(await editorText(app), "hello");
    await press(app, "Ctrl+y");
    await press(app, "Ctrl+y");
    assert.equal(await editorText(app), "hello **world**");

    // Ctrl+D adds the next occurrence as a second range.
    await setMarked(app, "⟨one⟩ two one");
    await press(app, "Ctrl+d");
    await press(app, "Ctrl+e");
    assert.equal(await shownMarked(app), "`⟨one⟩` two `⟨one⟩`");
    await press(app, "Ctrl+z");
    assert.equal(await shownMarked(app), "⟨one⟩ two ⟨one⟩");

    // A web address pasted onto a selection makes a link of it.
    await setMarked(app, "⟨https://example.com/a⟩ site");
    await press(app, "Ctrl+c");
    await setMarked(app, "https://example.com/a ⟨site⟩ ");
    await press(app, "Ctrl+v");
    await settlesTo(() => shownMarked(app), "https://example.com/a [⟨site⟩](https://example.com/a) ", "the link");
    await placeCaret(app, Number.MAX_SAFE_INTEGER);
    await press(app, "Ctrl+v");
    await settlesTo(
      () => editorText(app),
      "https://example.com/a [site](https://example.com/a) https://example.com/a",
      "the bare address",
    );
  });
});

test("a key or Edit menu command far below the visible text scrolls its result into view", async () => {
  const doc = Array.from({ length: 300 }, (_, i) => `line ${i + 1}`).join("\n");
  await withDocumentFile(doc, {}, async (app) => {
    const headShown = () =>
      app.exec(`const v = ${VIEW}; const at = v.coordsAtPos(v.state.selection.main.head);
        const box = v.scrollDOM.getBoundingClientRect();
        return !!at && at.top >= box.top && at.bottom <= box.bottom;`);
    const farBelow = async () => {
      // Placing the selection from the page does not scroll.
      await setMarked(app, doc.replace("line 300", "line ⟨300⟩"));
      await app.exec(`${VIEW}.scrollDOM.scrollTop = 0;`);
      await waitFor(async () => !(await headShown()), { message: "the end out of sight" });
    };
    await farBelow();
    await press(app, "Ctrl+b");
    await waitFor(headShown, { message: "the bold text in view" });
    await farBelow();
    await press(app, "Ctrl+Shift+l");
    await waitFor(headShown, { message: "the rule in view" });
    await farBelow();
    await chooseFromMenu(app, "編集", "日付と時刻を挿入");
    await waitFor(headShown, { message: "the date in view" });
  });
});

// ---- mouse -----------------------------------------------------------------------

/** Viewport coordinates inside the character at `pos` in the main editor, `across` its width from the left. */
function charPoint(app, pos, across = 0.5) {
  return app.exec(
    `const v = ${VIEW}; const a = v.coordsAtPos(arguments[0], 1); const b = v.coordsAtPos(arguments[0] + 1, -1);
     return { x: Math.round(a.left + (b.right - a.left) * arguments[1]), y: Math.round((a.top + a.bottom) / 2) };`,
    pos,
    across,
  );
}

const at = ({ x, y }) => ({ origin: Origin.VIEWPORT, x, y });

test("a double click in Japanese text selects one word segment, extends or adds with Shift or Ctrl, drags by segments; a triple click takes one screen line", async () => {
  const sentence = "今日は良い天気です。東京へ行きます";
  const paragraph = Array.from({ length: 30 }, (_, i) => `word${i} lorem ipsum dolor`).join(" ");
  const doc = `${sentence}\n\n${paragraph}\n`;
  await withDocumentFile(doc, { defaultLayout: "source" }, async (app) => {
    await placeCaret(app, doc.length);
    const { driver } = app;
    // A click on the right edge of a character leans to it rather than to the next one.
    /** @type {[char: string, across: number, word: string][]} */
    const clicks = [
      ["天", 0.5, "天気"],
      ["気", 0.85, "天気"],
      ["で", 0.15, "です"],
      ["は", 0.5, "は"],
      ["東", 0.5, "東京"],
      ["。", 0.5, "。"],
      // Beyond the end of the line: its last segment.
      ["す", 4, "ます"],
    ];
    for (const [char, across, expected] of clicks) {
      await driver
        .actions()
        .move(at(await charPoint(app, sentence.lastIndexOf(char), across)))
        .doubleClick()
        .perform();
      assert.deepEqual(await selectedTexts(app), [expected], `double click at ${across} of ${char}`);
    }
    const emptyLine = sentence.length + 1;
    const onEmptyLine = await app.exec(
      `const r = ${VIEW}.coordsAtPos(arguments[0]);
      return { x: Math.round(r.left + 40), y: Math.round((r.top + r.bottom) / 2) };`,
      emptyLine,
    );
    await driver.actions().move(at(onEmptyLine)).doubleClick().perform();
    assert.equal(
      await shownMarked(app),
      doc.slice(0, emptyLine) + "‸" + doc.slice(emptyLine),
      "an empty line gives a caret",
    );

    const doubleClickWith = async (modifier, char) => {
      await driver
        .actions()
        .move(at(await charPoint(app, sentence.indexOf("天"))))
        .doubleClick()
        .perform();
      await driver
        .actions()
        .keyDown(modifier)
        .move(at(await charPoint(app, sentence.indexOf(char))))
        .doubleClick()
        .keyUp(modifier)
        .perform();
      return selectedTexts(app);
    };
    assert.deepEqual(await doubleClickWith(Key.SHIFT, "京"), ["天気です。東京"], "Shift extends the selection");
    assert.deepEqual(await doubleClickWith(Key.CONTROL, "京"), ["天気", "東京"], "Ctrl adds a range");

    // Pressing a second time and dragging onwards takes whole segments.
    await driver
      .actions()
      .move(at(await charPoint(app, sentence.indexOf("良"))))
      .press()
      .release()
      .press()
      .move(at(await charPoint(app, sentence.indexOf("京"))))
      .release()
      .perform();
    assert.deepEqual(await selectedTexts(app), ["良い天気です。東京"]);
    await driver
      .actions()
      .move(at(await charPoint(app, sentence.indexOf("京"))))
      .press()
      .release()
      .press()
      .move(at(await charPoint(app, sentence.indexOf("良"))))
      .release()
      .perform();
    assert.equal(await shownMarked(app), doc.replace("良い天気です。東京", "⟨良い天気です。東京⟩"));
    assert.equal(
      await app.exec(`const r = ${VIEW}.state.selection.main; return r.head === r.from;`),
      true,
      "dragging backwards puts the head at the start",
    );

    const start = doc.indexOf(paragraph);
    const second = await app.exec(
      `const v = ${VIEW}; const top = v.coordsAtPos(arguments[0]).top;
       let pos = arguments[0];
       while (v.coordsAtPos(pos, 1).top <= top + 2) pos++;
       return pos;`,
      start,
    );
    const point = at(await charPoint(app, second + 3));
    await driver.actions().move(point).press().release().press().release().press().release().perform();
    const line = await app.exec(
      `const v = ${VIEW}; const r = v.state.selection.main;
       return { from: r.from, to: r.to,
                firstTop: v.coordsAtPos(r.from, 1).top, lastTop: v.coordsAtPos(r.to, -1).top,
                nextTop: v.coordsAtPos(r.to, 1).top };`,
    );
    assert.equal(line.from, second, "from the start of the second screen line");
    assert.ok(
      line.to > line.from && line.to < start + paragraph.length,
      `not the whole paragraph: ${JSON.stringify(line)}`,
    );
    assert.equal(line.lastTop, line.firstTop, "on one screen line");
    assert.ok(line.nextTop > line.lastTop, "up to its end");
  });
});

test("in the live layout a double click selects the word segment of the text behind hidden marks", async () => {
  const doc = "# 見出しの**天気**予報\n\n- [ ] 今日は良い天気です\n\n> 東京へ*行き*ます\n";
  await withDocumentFile(doc, {}, async (app) => {
    await placeCaret(app, doc.length);
    const clicks = [
      [doc.indexOf("天"), "天気"],
      [doc.indexOf("予"), "予報"],
      [doc.lastIndexOf("天"), "天気"],
      [doc.indexOf("良"), "良い"],
      [doc.indexOf("東"), "東京"],
      [doc.indexOf("行"), "行き"],
    ];
    for (const [pos, expected] of clicks) {
      await app.driver
        .actions()
        .move(at(await charPoint(app, pos)))
        .doubleClick()
        .perform();
      assert.deepEqual(await selectedTexts(app), [expected], `double click on ${doc[pos]} at ${pos}`);
    }
  });
});

// ---- image data pills ------------------------------------------------------------

const pills = (app) =>
  app.exec(`return [...document.querySelectorAll(".editor-pane .cm-image-data-pill")].map((p) => {
    const style = getComputedStyle(p);
    return { text: p.textContent, tip: p.title, display: style.display, select: style.webkitUserSelect };
  });`);

test("in the source layout embedded image data is one pill the caret steps over, a click lands beside and Backspace takes whole; the live view has none", async () => {
  const payload = Buffer.alloc(60, 7).toString("base64");
  const png = `data:image/png;base64,${payload}`;
  const doc = `before ![p](${png}) after\n![s](data:image/gif;base64,R0lGODlh) short\n![j](data:image/svg+xml;base64,${payload})\n`;
  await withDocumentFile(doc, { defaultLayout: "source" }, async (app) => {
    const pill = (type) => ({
      text: `🖼 画像(${type})`,
      tip: "埋め込み画像データ（base64）",
      display: "inline-block",
      select: "none",
    });
    await waitFor(async () => (await pills(app)).length === 2, { message: "the pills" });
    assert.deepEqual(await pills(app), [pill("png"), pill("svg+xml")]);
    const shownText = await app.exec(`return document.querySelector(".editor-pane .cm-content").textContent;`);
    assert.ok(!shownText.includes(payload), "the data itself is not laid out");
    assert.ok(shownText.includes("data:image/gif;base64,R0lGODlh"), "a short payload stays text");

    const from = doc.indexOf(png);
    const to = from + png.length;
    const head = () => app.exec(`return ${VIEW}.state.selection.main.head;`);
    await placeCaret(app, from);
    await press(app, "Right");
    assert.equal(await head(), to, "ArrowRight steps over the pill");
    await press(app, "Left");
    assert.equal(await head(), from, "ArrowLeft steps back over it");
    await press(app, "Shift+Right");
    assert.deepEqual(await selectedTexts(app), [png]);

    // From the line below, from any column, and by a click on the pill itself.
    const inside = (pos) => pos > from && pos < to;
    const below = doc.indexOf("![s]");
    const landings = [];
    for (let column = 0; column < 30; column += 2) {
      await placeCaret(app, below + column);
      await press(app, "Up");
      landings.push(await head());
    }
    assert.deepEqual(landings.filter(inside), [], `ArrowUp landed at ${landings}`);
    const pillPoint = (across) =>
      app.exec(
        `const r = document.querySelector(".editor-pane .cm-image-data-pill").getBoundingClientRect();
         return { x: Math.round(r.left + r.width * arguments[0]), y: Math.round(r.top + r.height / 2) };`,
        across,
      );
    for (const [across, expected] of [
      [0.2, from],
      [0.8, to],
    ]) {
      await placeCaret(app, 0);
      await app.driver
        .actions()
        .move(at(await pillPoint(across)))
        .click()
        .perform();
      assert.equal(await head(), expected, `a click at ${across} of the pill's width`);
    }
    await app.driver
      .actions()
      .move(at(await pillPoint(0.5)))
      .doubleClick()
      .perform();
    assert.deepEqual(await selectedTexts(app), [png], "a double click takes the whole data");

    await placeCaret(app, to);
    await press(app, "Backspace");
    assert.equal(await editorText(app), doc.replace(png, ""));
    assert.deepEqual(
      (await pills(app)).map((p) => p.text),
      [pill("svg+xml").text],
    );
    await press(app, "Ctrl+z");
    assert.equal(await editorText(app), doc);
    await placeCaret(app, from);
    await press(app, "Delete");
    assert.equal(await editorText(app), doc.replace(png, ""));
    await press(app, "Ctrl+z");
    await waitFor(async () => (await pills(app)).length === 2, { message: "the pill to come back" });

    await placeCaret(app, doc.length);
    await type(app, "end");
    await chooseFromMenu(app, "表示", "表示モード", "ライブ画面");
    await waitFor(async () => (await pills(app)).length === 0, { message: "the pills to leave the live view" });
    assert.equal(await editorText(app), doc + "end");
    await placeCaret(app, doc.length + 3);
    await press(app, "Ctrl+z");
    assert.equal(await editorText(app), doc, "the history outlived the switch");
    await chooseFromMenu(app, "表示", "表示モード", "ソース画面");
    await waitFor(async () => (await pills(app)).length === 2, { message: "the pills in the source layout again" });
  });
});

// ---- themes and wrapping -----------------------------------------------------------

const editorColours = (app) =>
  app.exec(`const pane = document.querySelector(".editor-pane");
    const editor = getComputedStyle(pane.querySelector(".cm-editor"));
    const content = getComputedStyle(pane.querySelector(".cm-content"));
    const panel = getComputedStyle(pane.querySelector(".cm-panels"));
    const walker = document.createTreeWalker(pane.querySelector(".cm-content"), NodeFilter.SHOW_TEXT);
    let title = null;
    while (!title && walker.nextNode()) if (walker.currentNode.data.includes("Title")) title = walker.currentNode.parentElement;
    return { background: editor.backgroundColor, text: content.color, caret: content.caretColor,
             selection: getComputedStyle(title, "::selection").backgroundColor,
             panel: panel.backgroundColor, heading: getComputedStyle(title).color };`);

test("a theme chosen in the menu or the settings re-colours the editor, its selection, panel and syntax, also in a tab made under another theme", async () => {
  const palettes = {
    mono: {
      background: "rgb(230, 230, 228)",
      text: "rgb(43, 43, 43)",
      caret: "rgb(17, 17, 17)",
      selection: "rgb(184, 193, 204)",
      panel: "rgb(220, 220, 218)",
      heading: "rgb(15, 15, 15)",
    },
    dark: {
      background: "rgb(26, 28, 34)",
      text: "rgb(230, 232, 238)",
      caret: "rgb(230, 232, 238)",
      selection: "rgba(110, 168, 255, 0.32)",
      panel: "rgb(37, 41, 50)",
      heading: "rgb(156, 192, 255)",
    },
    // The library's default highlight style leaves headings in the text colour.
    light: {
      background: "rgb(246, 247, 249)",
      text: "rgb(26, 26, 26)",
      caret: "rgb(37, 99, 235)",
      selection: "rgb(173, 214, 255)",
      panel: "rgb(238, 240, 243)",
      heading: "rgb(26, 26, 26)",
    },
  };
  await withDocumentFile("# Title\n\nbody\n", { defaultLayout: "source" }, async (app) => {
    await placeCaret(app, 0);
    await press(app, "Ctrl+f");
    const coloured = (palette, message) => settlesTo(() => editorColours(app), palette, message);
    await coloured(palettes.mono, "the grey theme at start");
    await app.exec(`document.querySelector(".editor-pane .cm-editor").dataset.firstView = "yes";`);

    await chooseFromMenu(app, "表示", "スタイル（配色）", "ダーク");
    await coloured(palettes.dark, "the dark theme");
    const activeIndex = async () => (await tabs(app)).findIndex((t) => t.active);
    const fileTab = await activeIndex();
    await press(app, "Ctrl+n");
    await waitFor(async () => (await tabs(app)).length === fileTab + 2, { message: "a new tab" });
    await type(app, "# Title");
    await press(app, "Ctrl+f");
    await coloured(palettes.dark, "the new tab in the dark theme");
    await press(app, "Ctrl+Shift+Tab");
    await waitFor(async () => (await activeIndex()) === fileTab, { message: "the file's tab" });

    await chooseFromMenu(app, "表示", "スタイル（配色）", "ライト");
    await coloured(palettes.light, "the light theme");
    await press(app, "Ctrl+Tab");
    await waitFor(async () => (await activeIndex()) === fileTab + 1, { message: "the new tab again" });
    await coloured(palettes.light, "the tab made under the dark theme, now light");

    await chooseFromMenu(app, "表示", "スタイル（配色）", "グレー");
    await coloured(palettes.mono, "the grey theme again");

    await chooseFromMenu(app, "設定", "設定…");
    const themeSelect = await app.driver.findElement(
      By.xpath(`//div[contains(@class,"settings-modal")]//select[option[@value="dark"]]`),
    );
    await themeSelect.findElement(By.css('option[value="dark"]')).click();
    await coloured(palettes.dark, "the dark theme chosen in the settings dialog");
    assert.equal(
      await app.exec(`return document.querySelector(".editor-pane .cm-editor").dataset.firstView ?? null;`),
      "yes",
      "tabs and themes changed without a new editor view",
    );
  });
});

test("fenced code is coloured in its own language on screen, and far down the document once scrolled to", async () => {
  const fence = (name) => ["```js", `const ${name} = typeof window;`, "```"].join("\n");
  const filler = Array.from({ length: 1500 }, (_, n) => `Paragraph ${n} of plain words.\n`).join("\n");
  const text = `${fence("first")}\n\n${filler}\n${fence("last")}\n`;
  await withDocumentFile(text, { defaultLayout: "source" }, async (app) => {
    // Without its language the code is one span of code text; with it the
    // keyword is a span of its own, in a colour of its own.
    const keywordColoured = (name) =>
      app.exec(
        `const line = [...document.querySelectorAll(".editor-pane .cm-line")].find((l) => l.textContent.includes(arguments[0]));
         const keyword = line && [...line.querySelectorAll("span")].find((s) => s.textContent === "const");
         return !!keyword && getComputedStyle(keyword).color !== getComputedStyle(line).color;`,
        `const ${name} =`,
      );
    await waitFor(() => keywordColoured("first"), { message: "the code on screen in its language's colours" });
    await placeCaret(app, 0);
    await press(app, "Ctrl+End");
    await waitFor(() => keywordColoured("last"), { message: "the code at the end coloured once scrolled to" });
    await press(app, "Ctrl+Home");
    await waitFor(() => keywordColoured("first"), { message: "the first block still coloured on the way back" });
  });
});

test("the font menu sets the editor's family and size, no larger than 40 px", async () => {
  await withDocumentFile("text\n", { fontSize: 39, defaultLayout: "source" }, async (app) => {
    await placeCaret(app, 0);
    const font = () =>
      app.exec(`const line = getComputedStyle(document.querySelector(".editor-pane .cm-line"));
        return { size: line.fontSize, family: line.fontFamily };`);
    await settlesTo(async () => (await font()).size, "39px", "the size from the settings file");
    await chooseFromMenu(app, "表示", "フォント", "メイリオ");
    await settlesTo(font, { size: "39px", family: "Meiryo, sans-serif" }, "the chosen family");
    await chooseFromMenu(app, "表示", "フォント", "文字を大きく");
    await settlesTo(async () => (await font()).size, "40px", "one step larger");
    await chooseFromMenu(app, "表示", "フォント", "文字を大きく");
    assert.equal((await font()).size, "40px", "no larger than 40 px");
    await chooseFromMenu(app, "表示", "フォント", "文字を小さく");
    await settlesTo(async () => (await font()).size, "39px", "one step smaller");
  });
});

test("the main pane wraps long lines unless wrapping is turned off in the menu; line numbers come and go", async () => {
  const long = Array.from({ length: 60 }, (_, i) => `segment${i}`).join(" ");
  await withDocumentFile(`${long}\nshort\n`, {}, async (app) => {
    await placeCaret(app, 0);
    const layout = () =>
      app.exec(`const pane = document.querySelector(".editor-pane");
        const scroller = pane.querySelector(".cm-scroller");
        const first = pane.querySelector(".cm-content .cm-line");
        const lineHeight = parseFloat(getComputedStyle(scroller).lineHeight);
        return {
          rows: Math.round(first.getBoundingClientRect().height / lineHeight),
          overflows: scroller.scrollWidth > scroller.clientWidth,
          numbers: [...pane.querySelectorAll(".cm-lineNumbers .cm-gutterElement")]
            .filter((g) => getComputedStyle(g).visibility !== "hidden").map((g) => [g.textContent, getComputedStyle(g).fontWeight]),
        };`);
    const wrapped = await layout();
    assert.ok(wrapped.rows > 1 && !wrapped.overflows, JSON.stringify(wrapped));
    assert.deepEqual(wrapped.numbers, []);

    const frame = await app.exec(`const pane = document.querySelector(".editor-pane");
      const host = pane.querySelector(".cm-host"), editor = pane.querySelector(".cm-editor");
      const scroller = getComputedStyle(pane.querySelector(".cm-scroller"));
      const rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
      return {
        fillsHost: editor.offsetHeight === host.clientHeight,
        lineHeight: parseFloat(scroller.lineHeight) / parseFloat(getComputedStyle(editor).fontSize),
        padding: [scroller.paddingTop, scroller.paddingLeft].map((p) => Math.round((parseFloat(p) / rem) * 10) / 10),
        focusOutline: editor.matches(".cm-focused") && getComputedStyle(editor).outlineStyle,
      };`);
    assert.deepEqual(frame, { fillsHost: true, lineHeight: 1.7, padding: [1.2, 1.4], focusOutline: "none" });

    await chooseFromMenu(app, "表示", "右端で折り返す");
    await waitFor(async () => (await layout()).rows === 1, { message: "one row" });
    assert.equal((await layout()).overflows, true);

    await chooseFromMenu(app, "表示", "行番号");
    await waitFor(async () => (await layout()).numbers.length > 0, { message: "the line numbers" });
    assert.deepEqual((await layout()).numbers.slice(0, 2), [
      ["1", "700"],
      ["2", "400"],
    ]);

    await chooseFromMenu(app, "表示", "右端で折り返す");
    await chooseFromMenu(app, "表示", "行番号");
    await settlesTo(layout, wrapped, "the wrapped layout again");
  });
});

// ---- the Edit menu ----------------------------------------------------------------

const editorFocused = (app) => app.exec(`return ${VIEW}.hasFocus;`);

test("the Edit menu undoes, redoes, selects all, cuts, copies, pastes, inserts the date and time, and opens the search panel", async () => {
  await withDocumentFile("first line", {}, async (app) => {
    await placeCaret(app, "first line".length);
    await type(app, " typed");
    await chooseFromMenu(app, "編集", "元に戻す");
    assert.equal(await editorText(app), "first line");
    assert.equal(await editorFocused(app), true);
    await chooseFromMenu(app, "編集", "やり直し");
    assert.equal(await editorText(app), "first line typed");

    await chooseFromMenu(app, "編集", "すべて選択");
    assert.deepEqual(await selectedTexts(app), ["first line typed"]);
    await type(app, "x");
    assert.equal(await editorText(app), "x", "the focused editor had everything selected");
    await press(app, "Ctrl+z");

    await setMarked(app, "⟨first ⟩line typed");
    await chooseFromMenu(app, "編集", "コピー");
    await placeCaret(app, "first line typed".length);
    await chooseFromMenu(app, "編集", "貼り付け");
    await waitFor(async () => (await editorText(app)) === "first line typedfirst ", { message: "the copy pasted" });
    await setMarked(app, "⟨first ⟩line typedfirst ");
    await chooseFromMenu(app, "編集", "切り取り");
    assert.equal(await editorText(app), "line typedfirst ");
    await chooseFromMenu(app, "編集", "貼り付け");
    await waitFor(async () => (await shownMarked(app)) === "first ‸line typedfirst ", {
      message: "the cut pasted back",
    });

    const base = await editorText(app);
    await placeCaret(app, base.length);
    const before = await app.exec(`return Date.now();`);
    await chooseFromMenu(app, "編集", "日付と時刻を挿入");
    const after = await app.exec(`return Date.now();`);
    await type(app, "!");
    const inserted = (await editorText(app)).slice(base.length);
    const possible = await app.exec(
      `const texts = [];
       for (let s = Math.floor(arguments[0] / 1000); s <= Math.floor(arguments[1] / 1000); s++) texts.push(new Date(s * 1000).toLocaleString() + "!");
       return texts;`,
      before,
      after,
    );
    assert.ok(possible.includes(inserted), `${JSON.stringify(inserted)} is the time in the web view's locale`);

    const panel = () =>
      app.exec(`const pane = document.querySelector(".editor-pane");
        return {
          top: pane.querySelectorAll(".cm-panels-top .cm-search").length,
          replaceField: !!pane.querySelector(".cm-search input[name=replace]"),
          focused: document.activeElement?.matches(".cm-search input[name=search]") ?? false,
        };`);
    await chooseFromMenu(app, "編集", "検索");
    assert.deepEqual(await panel(), { top: 1, replaceField: true, focused: true });
    await press(app, "Escape");
    assert.equal((await panel()).top, 0);
    await placeCaret(app, 0);
    await chooseFromMenu(app, "編集", "置換");
    assert.deepEqual(await panel(), { top: 1, replaceField: true, focused: true });
  });
});
