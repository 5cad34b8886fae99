import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import { Button, By, Key } from "selenium-webdriver";
import { waitFor, sleep, run, isAlive, withApp, withProfile } from "./harness.mjs";

// The main editor view, reached through the DOM the editor library builds.
const VIEW = `window.__verdelEditorView(".cm-editor")`;

const type = (app, text) => app.driver.actions().sendKeys(text).perform();

async function chord(app, ...keys) {
  const modifiers = keys.slice(0, -1);
  let actions = app.driver.actions();
  for (const m of modifiers) actions = actions.keyDown(m);
  actions = actions.sendKeys(keys.at(-1));
  for (const m of modifiers.reverse()) actions = actions.keyUp(m);
  await actions.perform();
}

/** Launches the program and waits for its main editor. */
/** Starts the program with the options of `launch`, waits for its main editor, runs `body` and tidies up. */
function withEditor(options, body) {
  return withApp(options, async (app) => {
    await waitFor(() => app.exec(`return !!${VIEW};`), { message: "the main editor" });
    return body(app);
  });
}

async function setDocument(app, text) {
  await app.exec(
    `const v = ${VIEW}; v.focus(); v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: arguments[0] } });`,
    text,
  );
}

const placeCaret = (app, offset) =>
  app.exec(`const v = ${VIEW}; v.focus(); v.dispatch({ selection: { anchor: ${offset} } });`);

const caretLine = (app) =>
  app.exec(`const v = ${VIEW}; return v.state.doc.lineAt(v.state.selection.main.head).number;`);

async function tabs(app) {
  return app.exec(`return [...document.querySelectorAll("[role=tablist] [role=tab]")].map((t) => ({
    title: t.querySelector(".tab-title").textContent,
    selected: t.getAttribute("aria-selected") === "true",
    dirty: t.querySelector(".tab-dirty")?.getAttribute("aria-label") ?? null,
  }));`);
}

const tabElements = (app) => app.driver.findElements(By.css("[role=tab]"));
const titles = async (app) => (await tabs(app)).map((t) => t.title);
const selectedTitle = async (app) => (await tabs(app)).find((t) => t.selected)?.title;

/** Status bar cells by class, as shown; absent cells are null. */
async function statusCells(app) {
  return app.exec(`
    const text = (name) => document.querySelector(".status-bar .status-" + name)?.textContent ?? null;
    return {
      caret: text("caret"), count: text("count"), selection: text("selection"), save: text("save"),
      page: text("page"), zoom: text("zoom"), build: text("build"),
      buildTitle: document.querySelector(".status-build")?.title ?? null,
      encoding: document.querySelector(".status-bar .enc-chooser-button")?.textContent ?? null,
    };`);
}

async function chooseMenu(app, menuLabel, itemLabel) {
  const title = await app.driver.findElement(
    By.xpath(`//*[@role="menubar"]//*[@role="menuitem"][starts-with(normalize-space(.), "${menuLabel}")]`),
  );
  await title.click();
  const item = await app.driver.findElement(
    By.xpath(`//*[@role="menu"]//*[@role="menuitem"][.//*[normalize-space(text())="${itemLabel}"]]`),
  );
  await item.click();
}

const dialogShown = (app, label) =>
  app.exec(`return !!document.querySelector('[role=dialog][aria-label="' + arguments[0] + '"]');`, label);

/** Presses the mouse at a point of the window (client pixels). */
async function pressAt(app, x, y) {
  await app.driver
    .actions()
    .move({ x: Math.round(x), y: Math.round(y) })
    .press()
    .release()
    .perform();
}

// ---- the native window, as the window manager sees it ------------------------

async function windowId(app) {
  const pid = String(await app.pid());
  const line = (await run("wmctrl", ["-l", "-p"])).stdout.split("\n").find((l) => l.split(/\s+/)[2] === pid);
  assert.ok(line, "the program's window is listed");
  return line.split(/\s+/)[0];
}

async function windowState(app) {
  return (await run("xprop", ["-id", await windowId(app), "_NET_WM_STATE"])).stdout;
}

const windowPosition = (app) => app.exec(`return [screenX, screenY];`);

const maximiseLabel = (app) =>
  app.exec(`return document.querySelectorAll(".window-controls button")[1].getAttribute("aria-label");`);

/** Where the middle of `selector` stands on the screen. */
const screenCentre = (app, selector) =>
  app.exec(
    `const r = document.querySelector(arguments[0]).getBoundingClientRect();
     return [Math.round(screenX + r.left + r.width / 2), Math.round(screenY + r.top + r.height / 2)];`,
    selector,
  );

/**
 * A real click through the X server. The driver's own click waits for the
 * page to finish handling it, which a window minimised by that click may
 * never report.
 */
async function clickWithPointer(app, selector) {
  const [x, y] = await screenCentre(app, selector);
  await run("xdotool", ["mousemove", String(x), String(y), "click", "1"]);
}

/** A real pointer drag through the X server, so the window manager sees the button held. */
async function dragWithPointer(app, selector, offsetX) {
  const [x, y] = await app.exec(
    `const r = document.querySelector(arguments[0]).getBoundingClientRect();
     return [Math.round(screenX + r.left + arguments[1]), Math.round(screenY + r.top + r.height / 2)];`,
    selector,
    offsetX,
  );
  const xdo = (...args) => run("xdotool", args.map(String));
  await xdo("mousemove", x, y);
  await sleep(100);
  await xdo("mousedown", 1);
  await sleep(100);
  for (const [dx, dy] of [
    [10, 5],
    [60, 40],
    [120, 80],
  ]) {
    await xdo("mousemove", x + dx, y + dy);
    await sleep(100);
  }
  await xdo("mouseup", 1);
  await sleep(400);
}

// ---- tests ---------------------------------------------------------------------

test("tab strip: a press selects, the middle button and × close without selecting, double clicks outside tabs and ＋ add tabs", async () => {
  await withEditor({}, async (app) => {
    await waitFor(async () => (await titles(app)).length === 1, { message: "the start-up tab" });
    await chord(app, Key.CONTROL, "n");
    await chord(app, Key.CONTROL, "n");
    await waitFor(async () => (await selectedTitle(app)) === "無題-3", { message: "three tabs" });

    // Selected on the press, before the button is released.
    let [first, , third] = await tabElements(app);
    await app.driver.actions().move({ origin: first }).press().perform();
    assert.equal(await selectedTitle(app), "無題-1");
    await app.driver.actions().release().perform();

    await app.driver.actions().move({ origin: third }).press(Button.MIDDLE).release(Button.MIDDLE).perform();
    assert.deepEqual(await tabs(app), [
      { title: "無題-1", selected: true, dirty: null },
      { title: "無題-2", selected: false, dirty: null },
    ]);

    const secondClose = (await tabElements(app))[1].findElement(By.css(".tab-close"));
    assert.equal(await secondClose.getAttribute("aria-label"), "閉じる");
    await app.driver.actions().move({ origin: secondClose }).press().perform();
    assert.equal(await selectedTitle(app), "無題-1", "a press on × does not select its tab");
    await app.driver.actions().release().perform();
    assert.deepEqual(await titles(app), ["無題-1"]);

    // A double click on a tab adds nothing; on the empty strip it adds a tab.
    [first] = await tabElements(app);
    await app.driver.actions().doubleClick(first).perform();
    assert.deepEqual(await titles(app), ["無題-1"]);
    const strip = await app.exec(`return document.querySelector("[role=tablist]").getBoundingClientRect().toJSON();`);
    await app.driver
      .actions()
      .move({ x: Math.round(strip.right - 10), y: Math.round(strip.top + strip.height / 2) })
      .doubleClick()
      .perform();
    await waitFor(async () => (await titles(app)).length === 2, { message: "a tab from the double click" });
    assert.equal(await selectedTitle(app), "無題-4");

    const plus = await app.driver.findElement(By.css(".tab-new"));
    assert.equal(await plus.getAttribute("aria-label"), "新規タブ");
    assert.equal(await plus.getAttribute("title"), "新規タブ（Ctrl+N）");
    await plus.click();
    await waitFor(async () => (await selectedTitle(app)) === "無題-5", { message: "a tab from ＋" });

    await type(app, "x");
    await waitFor(async () => (await tabs(app))[2].dirty === "未保存", { message: "the unsaved dot" });
  });
});

test("window: double clicks on the spacer maximise and restore, the buttons follow the window, drags move it from the name only", async () => {
  await withEditor({}, async (app) => {
    await waitFor(async () => (await maximiseLabel(app)) === "最大化", { message: "the controls" });
    const spacer = await app.driver.findElement(By.css(".title-spacer"));
    await app.driver.actions().doubleClick(spacer).perform();
    await waitFor(async () => (await maximiseLabel(app)) === "元に戻す", { message: "the restore button" });
    assert.match(await windowState(app), /MAXIMIZED_HORZ/);
    await app.driver.actions().doubleClick(spacer).perform();
    await waitFor(async () => (await maximiseLabel(app)) === "最大化", { message: "the maximise button again" });
    assert.doesNotMatch(await windowState(app), /MAXIMIZED/);

    // A change made outside the page shows in the buttons too.
    await run("wmctrl", ["-i", "-r", await windowId(app), "-b", "add,maximized_vert,maximized_horz"]);
    await waitFor(async () => (await maximiseLabel(app)) === "元に戻す", {
      message: "the controls to follow the window",
    });
    // The window manager finishes its own change before the button asks for the next one.
    await waitFor(
      async () => /MAXIMIZED_VERT/.test(await windowState(app)) && /MAXIMIZED_HORZ/.test(await windowState(app)),
      { message: "the window manager to maximise" },
    );
    await app.driver.findElement(By.css(".window-controls button:nth-child(2)")).click();
    await waitFor(async () => (await maximiseLabel(app)) === "最大化", { message: "restored by the button" });
    assert.doesNotMatch(await windowState(app), /MAXIMIZED/);

    const start = await windowPosition(app);
    await dragWithPointer(app, ".title-brand-mark", 3);
    assert.deepEqual(await windowPosition(app), start, "a press on the mark does not move the window");
    await dragWithPointer(app, ".title-spacer", 20);
    const moved = await windowPosition(app);
    assert.ok(moved[0] > start[0] + 50 && moved[1] > start[1] + 30, `moved from ${start} to ${moved}`);
    // The name is the brand's own text, to the right of the mark.
    const markWidth = await app.exec(`return document.querySelector(".title-brand-mark").getBoundingClientRect().right
      - document.querySelector(".title-brand").getBoundingClientRect().left;`);
    await dragWithPointer(app, ".title-brand", markWidth + 12);
    const again = await windowPosition(app);
    assert.ok(again[0] > moved[0] + 50 && again[1] > moved[1] + 30, `moved from ${moved} to ${again}`);

    await clickWithPointer(app, ".window-controls button:nth-child(1)");
    await waitFor(async () => /HIDDEN/.test(await windowState(app)), { message: "the window to be minimised" });
  });
});

test("the window's close button writes the session and ends the program", async () => {
  await withEditor({}, async (app) => {
    const pid = await app.pid();
    await placeCaret(app, 0);
    await type(app, "kept ");
    await app.driver.findElement(By.css(".window-controls button:nth-child(3)")).click();
    await waitFor(() => !isAlive(pid), { timeout: 8000, message: "the program to end" });
    const session = JSON.parse(readFileSync(join(app.profile.appData, "session.json"), "utf8"));
    assert.ok(session.tabs[0].text.startsWith("kept # verdel"), session.tabs[0].text);
  });
});

test("status bar: caret, grouped counts, selection, save state, encoding, zoom and build stamp", async () => {
  await withProfile(async (profile) => {
    // Counts follow the web view's default number format, which comes from the
    // system language (the bare C locale has no digit grouping). An English
    // system also gives an English interface.
    profile.env.LANG = "en_US.UTF-8";
    const file = join(profile.files, "saved.md");
    await withEditor({ profile }, async (app) => {
      await setDocument(app, "日本語の文章\u3000two  words\nthird line here");
      await placeCaret(app, "日本語の文章\u3000two  words\nthi".length);
      await waitFor(async () => (await statusCells(app)).caret === "Ln 2, Col 4", { message: "the caret cell" });
      assert.deepEqual(await statusCells(app), {
        caret: "Ln 2, Col 4",
        count: "33 chars · 6 words",
        selection: null,
        save: "Unsaved",
        page: null,
        zoom: "Zoom 100%",
        build: "20261004-140030",
        buildTitle: "ビルド版数",
        encoding: "UTF-8 · LF",
      });
      assert.equal(await app.exec(`return document.querySelector(".status-count").title;`), "Characters / words");

      await app.exec(`const v = ${VIEW}; const S = v.state.selection.constructor;
      v.dispatch({ selection: S.create([S.range(0, 2), S.range(7, 10), S.range(20, 24)]) });`);
      await waitFor(async () => (await statusCells(app)).selection === "Selected 9", { message: "the selection cell" });
      await placeCaret(app, 0);
      await waitFor(async () => (await statusCells(app)).selection === null, { message: "no selection cell" });

      // A million characters: the web view's default format groups the digits.
      await setDocument(app, "123456789\n".repeat(100_000));
      await waitFor(async () => (await statusCells(app)).count === "1,000,000 chars · 100,000 words", {
        message: "the grouped counts",
      });
      // An edit in the middle of the long text: one word becomes four.
      await app.exec(`const v = ${VIEW}; v.dispatch({ changes: { from: 500_005, insert: " x\\ny " } });`);
      await waitFor(async () => (await statusCells(app)).count === "1,000,005 chars · 100,003 words", {
        message: "the counts after an edit",
      });
      await setDocument(app, " \u3000\n ");
      await waitFor(async () => (await statusCells(app)).count === "4 chars · 0 words", {
        message: "a blank document",
      });

      // Chrome text is not selectable.
      await app.driver
        .actions()
        .doubleClick(await app.driver.findElement(By.css(".status-zoom")))
        .perform();
      assert.equal(await app.exec(`return window.getSelection().toString();`), "");

      await chooseMenu(app, "View", "Zoom In");
      await waitFor(async () => (await statusCells(app)).zoom === "Zoom 110%", { message: "the zoom cell" });

      // The save cell passes through "saving" to "saved"; a clean untitled tab has no target.
      await chord(app, Key.CONTROL, "n");
      await waitFor(async () => (await statusCells(app)).save === "No save location", { message: "no target" });
      await type(app, "text to save");
      await waitFor(async () => (await statusCells(app)).save === "Unsaved", { message: "unsaved" });
      await app.exec(`window.__saveStates = [];
      new MutationObserver(() => window.__saveStates.push(document.querySelector(".status-save").textContent))
        .observe(document.querySelector(".status-bar"), { subtree: true, childList: true, characterData: true });`);
      profile.scriptDialogs({ save: [file] });
      await chord(app, Key.CONTROL, "s");
      await waitFor(async () => (await statusCells(app)).save === "Saved", { message: "saved" });
      const states = await app.exec(`return window.__saveStates.filter((s, i, all) => s !== all[i - 1]);`);
      assert.deepEqual(states, ["Saving…", "Saved"]);
      assert.equal(readFileSync(file, "utf8"), "text to save");
    });
  });
});

test("page indicator: A4 pages in the live view, none in the source view", async () => {
  await withProfile(async (profile) => {
    mkdirSync(profile.appData, { recursive: true });
    writeFileSync(join(profile.appData, "settings.json"), JSON.stringify({ pageStyle: "a4" }));
    await withEditor({ profile }, async (app) => {
      const page = ((297 * 96) / 25.4) * 0.8;
      // Grows the document until it is between two and three pages high.
      let lines = 20;
      for (;;) {
        await setDocument(app, Array.from({ length: lines }, (_, i) => `line ${i + 1}`).join("\n"));
        await sleep(100);
        const height = await app.exec(`return ${VIEW}.contentHeight;`);
        if (height > 2.2 * page && height < 2.8 * page) break;
        assert.ok(height < 2.8 * page, `overshot at ${lines} lines: ${height}`);
        lines = Math.ceil(lines * Math.min(2, (2.5 * page) / height));
      }
      await app.exec(
        `const v = ${VIEW}; v.focus(); v.dispatch({ selection: { anchor: v.state.doc.length }, scrollIntoView: true });`,
      );
      await waitFor(async () => (await statusCells(app)).page === "3 / 3 ページ", { message: "the last page" });
      await placeCaret(app, 0);
      await waitFor(async () => (await statusCells(app)).page === "1 / 3 ページ", { message: "the first page" });

      // The view-mode select in the tab strip's slot.
      const chooseLayout = async (id) =>
        (await app.driver.findElement(By.css(`.tab-strip-slot option[value=${id}]`))).click();
      await chooseLayout("source");
      await waitFor(async () => (await statusCells(app)).page === null, { message: "no indicator in the source view" });
      await chooseLayout("live");
      await waitFor(async () => (await statusCells(app)).page === "1 / 3 ページ", { message: "the indicator back" });
    });
  });
});

test("go to line: clamps to the document, closes on every way out and starts empty each time", async () => {
  await withEditor({}, async (app) => {
    await setDocument(app, Array.from({ length: 120 }, (_, i) => `row ${i + 1}`).join("\n"));
    const field = () => app.driver.findElement(By.css(".goto-field"));
    const shown = () => app.exec(`return !!document.querySelector(".goto-overlay");`);
    const open = async () => {
      await chord(app, Key.CONTROL, "g");
      await waitFor(shown, { message: "the go-to-line box" });
      assert.equal(await app.exec(`return document.activeElement === document.querySelector(".goto-field");`), true);
      assert.equal(await (await field()).getAttribute("value"), "");
    };

    await open();
    assert.equal(await app.exec(`return document.querySelector(".goto-label").textContent;`), "行へ移動（1〜120）");
    await type(app, "500" + Key.ENTER);
    assert.equal(await shown(), false);
    assert.equal(await caretLine(app), 120);

    for (const [text, line] of /** @type {[string, number][]} */ ([
      ["0", 1],
      ["-3", 1],
      ["57", 57],
    ])) {
      await open();
      await type(app, text);
      await app.driver.findElement(By.xpath(`//button[text()="移動"]`)).click();
      assert.equal(await shown(), false);
      assert.equal(await caretLine(app), line, text);
      await waitFor(async () => (await statusCells(app)).caret === `${line} 行 : 1 列`, { message: `line ${line}` });
    }

    // Nothing read, Escape, cancel and a press outside the box: closed, caret unmoved.
    const closers = [
      async () => type(app, Key.ENTER),
      async () => type(app, "9" + Key.ESCAPE),
      async () => {
        await type(app, "9");
        await app.driver.findElement(By.xpath(`//button[text()="取消"]`)).click();
      },
      async () => {
        await type(app, "9");
        await pressAt(app, 10, 300);
      },
    ];
    for (const close of closers) {
      await open();
      await close();
      await waitFor(async () => !(await shown()), { message: "the box to close" });
      assert.equal(await caretLine(app), 57);
    }
  });
});

test("reference and about boxes: modal over the chrome, closed by Escape, the backdrop and their buttons", async () => {
  await withEditor({}, async (app) => {
    await chooseMenu(app, "ヘルプ", "Markdown の書き方…");
    await waitFor(() => dialogShown(app, "Markdown の書き方"), { message: "the reference" });
    const help = await app.exec(`const box = document.querySelector("[role=dialog]");
      return {
        modal: box.getAttribute("aria-modal"),
        rows: [...box.querySelectorAll("tbody tr")].map((r) => [r.cells[0].textContent, r.cells[1].querySelector("pre").textContent, r.cells[2].textContent]),
        heads: [...box.querySelectorAll("th")].map((h) => h.textContent),
        // The backdrop lies over the title bar.
        overChrome: document.elementFromPoint(5, 5).classList.contains("modal-backdrop"),
      };`);
    assert.equal(help.modal, "true");
    assert.equal(help.overChrome, true);
    assert.deepEqual(help.heads, ["種類", "書き方", "ショートカット"]);
    assert.equal(help.rows.length, 14);
    assert.deepEqual(help.rows[0], ["見出し", "# H1  〜  ###### H6", "Ctrl+1〜6"]);
    assert.deepEqual(help.rows[5], ["コードブロック", "```\ncode\n```", "Ctrl+Shift+E"]);

    // A press inside the box keeps it; Escape closes it.
    await app.driver.findElement(By.css(".help-table")).click();
    assert.equal(await dialogShown(app, "Markdown の書き方"), true);
    await type(app, Key.ESCAPE);
    await waitFor(async () => !(await dialogShown(app, "Markdown の書き方")), { message: "Escape to close" });

    await chooseMenu(app, "ヘルプ", "Markdown の書き方…");
    await waitFor(() => dialogShown(app, "Markdown の書き方"), { message: "the reference again" });
    await pressAt(app, 5, 5);
    await waitFor(async () => !(await dialogShown(app, "Markdown の書き方")), { message: "the backdrop to close" });

    await chooseMenu(app, "ヘルプ", "Markdown の書き方…");
    await app.driver.findElement(By.css(`[role=dialog] .modal-x[title="閉じる"]`)).click();
    await waitFor(async () => !(await dialogShown(app, "Markdown の書き方")), { message: "× to close" });

    const version = await app.exec(
      `return window.webkit.messageHandlers.shell.postMessage({ name: "app_version", args: {}, key: window.__verdelHostKey });`,
    );
    assert.ok(version);
    await chooseMenu(app, "ヘルプ", "verdel について…");
    await waitFor(() => dialogShown(app, "verdel"), { message: "the about box" });
    await waitFor(
      async () =>
        (await app.exec(`return document.querySelector(".about-version")?.textContent;`)) === `バージョン ${version}`,
      {
        message: "the version line",
      },
    );
    await type(app, Key.ESCAPE);
    await waitFor(async () => !(await dialogShown(app, "verdel")), { message: "Escape to close the about box" });
    await chooseMenu(app, "ヘルプ", "verdel について…");
    await app.driver.findElement(By.xpath(`//*[@role="dialog"]//button[text()="閉じる"]`)).click();
    await waitFor(async () => !(await dialogShown(app, "verdel")), { message: "the close button" });
  });
});

test("settings dialog: every control takes effect at once and is stored; the language stays out of the record", async () => {
  // A flat page shows the editor's font at its own size.
  await withProfile(async (profile) => {
    mkdirSync(profile.appData, { recursive: true });
    writeFileSync(join(profile.appData, "settings.json"), JSON.stringify({ pageStyle: "flat" }));
    await withEditor({ profile }, async (app) => {
      const settingsJson = join(app.profile.appData, "settings.json");
      const storedFile = () => (existsSync(settingsJson) ? JSON.parse(readFileSync(settingsJson, "utf8")) : {});
      const open = async () => {
        await chooseMenu(app, "設定", "設定…");
        await waitFor(() => dialogShown(app, "設定"), { message: "the settings dialog" });
      };
      const control = (xpath) => app.driver.findElement(By.xpath(`//*[@role="dialog"]${xpath}`));
      const labelled = (text) => control(`//label[contains(., "${text}")]//input`);
      await open();

      await (await control(`//option[@value="dark"]`)).click();
      await waitFor(async () => (await app.exec(`return document.documentElement.dataset.appTheme;`)) === "dark", {
        message: "the dark theme",
      });
      await waitFor(() => storedFile().appTheme === "dark", { message: "the theme in the settings file" });

      assert.equal(await app.exec(`return !!document.querySelector(".cm-lineNumbers");`), false);
      await (await labelled("行番号を表示")).click();
      await waitFor(() => app.exec(`return !!document.querySelector(".cm-lineNumbers");`), { message: "line numbers" });

      const fontSize = () => app.exec(`return getComputedStyle(document.querySelector(".cm-content")).fontSize;`);
      assert.equal(await fontSize(), "15px");
      await (await control(`//button[@aria-label="文字を大きく"]`)).click();
      await waitFor(async () => (await fontSize()) === "16px", { message: "a larger editor font" });
      assert.equal(await (await control(`//*[contains(@class, "settings-stepper-value")]`)).getText(), "16px");
      await waitFor(() => storedFile().fontSize === 16, { message: "the size in the settings file" });

      const placements = () =>
        app.exec(`return [...document.querySelectorAll("input[name=imagePlacement]")]
      .map((r) => [r.checked, r.disabled]);`);
      assert.deepEqual(await placements(), [
        [true, false],
        [false, false],
      ]);
      await (await labelled("埋め込み")).click();
      await waitFor(async () => JSON.stringify(await placements()) === "[[true,true],[false,true]]", {
        message: "disabled placements",
      });
      await waitFor(() => storedFile().imageMode === "embed" && storedFile().imagePlacement === "subfolder", {
        message: "the image mode stored, the placement kept",
      });

      // The language is stored under its own key only.
      const storedRecord = await app.exec(`return localStorage.getItem("settings");`);
      await (await control(`//option[@value="en"]`)).click();
      await waitFor(() => dialogShown(app, "Settings"), { message: "the dialog in English" });
      assert.equal(await app.exec(`return localStorage.getItem("settings");`), storedRecord);
      assert.equal(await app.exec(`return localStorage.getItem("locale");`), "en");
      assert.ok(await app.exec(`return document.querySelector("[role=menubar]").textContent.startsWith("File");`));

      // Every way of closing: Escape, the backdrop, ×, the foot button; a press inside keeps it.
      const closers = [
        () => type(app, Key.ESCAPE),
        () => pressAt(app, 5, 5),
        async () => (await control(`//*[contains(@class, "modal-x")]`)).click(),
        async () => (await control(`//*[contains(@class, "modal-foot")]//button`)).click(),
      ];
      for (const close of closers) {
        if (!(await dialogShown(app, "Settings"))) {
          await chooseMenu(app, "Settings", "Settings…");
          await waitFor(() => dialogShown(app, "Settings"), { message: "the dialog again" });
        }
        await (await control(`//p[contains(@class, "settings-note")]`)).click();
        assert.equal(await dialogShown(app, "Settings"), true, "a press inside keeps the dialog");
        await close();
        await waitFor(async () => !(await dialogShown(app, "Settings")), { message: "the dialog to close" });
      }
    });
  });
});
