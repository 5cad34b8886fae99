import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key } from "selenium-webdriver";
import { sleep, waitFor, withApp, withProfile } from "./harness.mjs";
import {
  VIEW,
  activeTab,
  caret,
  chord,
  editorText,
  localItem,
  placeCaret,
  tabs,
  type,
  waitForActiveFile,
  writeSettingsFile,
} from "./workspace-helpers.mjs";

// ---- helpers ------------------------------------------------------------------

function makeTree(root, files) {
  mkdirSync(root, { recursive: true });
  for (const [relative, text] of Object.entries(files)) {
    const path = join(root, relative);
    if (text === null) mkdirSync(path, { recursive: true });
    else {
      mkdirSync(join(path, ".."), { recursive: true });
      writeFileSync(path, text);
    }
  }
  return root;
}

const rows = (app) =>
  app.exec(`return [...document.querySelectorAll('.sidebar [role="treeitem"]')].map((r) => ({
    name: r.querySelector(".tree-name").textContent,
    path: r.dataset.path,
    icon: r.querySelector(".file-type-icon").dataset.icon,
    caret: r.querySelector(".tree-caret").textContent,
    active: r.classList.contains("active"),
    tip: r.getAttribute("title"),
  }));`);

const rowNames = async (app) => (await rows(app)).map((r) => r.name);

const sidebarText = (app, selector) =>
  app.exec(`const e = document.querySelector(arguments[0]); return e ? e.innerText : null;`, selector);

const row = (app, path) =>
  app.driver.findElement(By.css(`.sidebar [role="treeitem"][data-path=${JSON.stringify(path)}]`));

/**
 * Opens `folder` through the scripted folder chooser, asked for by the
 * sidebar's button, the toolbar's folder button or File ▸ Open Folder….
 */
async function openFolder(app, folder, by = "sidebar") {
  app.profile.scriptDialogs({ folder: [folder] });
  if (by === "sidebar") await app.driver.findElement(By.css(".sidebar-open")).click();
  else if (by === "toolbar") await app.driver.findElement(By.css('.tb-file[aria-label="フォルダ"]')).click();
  else {
    await chord(app, Key.ALT, "f");
    for (let i = 0; i < 3; i++) await chord(app, Key.ARROW_DOWN);
    await chord(app, Key.ENTER);
  }
  await waitFor(async () => (await sidebarText(app, ".sidebar-folder-name")) !== null, { message: "the folder row" });
}

const dialogsOf = (profile, kind) =>
  profile
    .dialogLog()
    .filter((d) => d.kind === kind)
    .map((d) => d.request);

/** Records the host commands the page sends from now on. */
const recordInvokes = (app) =>
  app.exec(`const handler = window.webkit.messageHandlers.invoke;
    const send = handler.postMessage.bind(handler);
    // Held, so the engine keeps this wrapper (and the override on it) instead of collecting it.
    window.__invokeHandler = handler;
    window.__invokes = [];
    handler.postMessage = (message) => { window.__invokes.push(message); return send(message); };`);
const invokesOf = (app, name) =>
  app.exec(`return window.__invokes.filter((m) => m.name === arguments[0]).map((m) => m.args);`, name);

async function typeInto(app, selector, text) {
  const field = await app.driver.findElement(By.css(selector));
  await field.click();
  await field.sendKeys(text);
}

const hitRows = (app) =>
  app.exec(`return [...document.querySelectorAll(".hit-row")].map((r) => ({
    file: r.closest(".hit-group").querySelector(".hit-file").textContent,
    line: r.querySelector(".hit-line").textContent,
    marks: [...r.querySelectorAll("mark")].map((m) => m.textContent),
    tip: r.getAttribute("title"),
  }));`);

async function clickHit(app, file, line) {
  const index = (await hitRows(app)).findIndex((h) => h.file === file && h.line === line);
  const found = await app.driver.findElements(By.css(".hit-row"));
  await found[index].click();
}

const focusedName = (app) =>
  app.exec(
    `const e = document.activeElement; return e && e.dataset.path ? e.querySelector(".tree-name").textContent : e ? e.className : null;`,
  );

// ---- tests --------------------------------------------------------------------

test("the sidebar without a folder, opening one, the tree, show-all, toggling and the folder in the next session", async () => {
  await withProfile(async (profile) => {
    const folder = makeTree(join(profile.files, "proj"), {
      "a.md": "# A\n",
      "notes/b.md": "# B\n",
      "notes/deep/c.md": "c\n",
      "img/icon.png": "png",
      "photo.ico": "ico",
      "other.txt": "text file\n",
    });
    await withApp({ profile }, async (app) => {
      await waitFor(() => sidebarText(app, ".sidebar"), { message: "the sidebar" });
      assert.equal(await sidebarText(app, ".sidebar-note"), "フォルダを開くと\n.md ファイルが並びます");
      assert.equal(
        await app.exec(`return document.querySelectorAll(".sidebar input").length;`),
        0,
        "no search box, no filter",
      );
      assert.ok(
        await app.exec(`return !!document.querySelector(".tab .file-type-icon[data-icon=file]");`),
        "the untitled tab's icon",
      );

      await openFolder(app, folder);
      assert.equal(await localItem(app, "lastFolder"), folder);
      await waitFor(async () => (await rowNames(app)).length === 7, { message: "the tree" });
      assert.deepEqual(
        (await rows(app)).map((r) => [r.name, r.icon, r.caret]),
        [
          ["img", "folder-open", "▾"],
          ["icon.png", "image", ""],
          ["notes", "folder-open", "▾"],
          ["deep", "folder-open", "▾"],
          ["c.md", "markdown", ""],
          ["b.md", "markdown", ""],
          ["a.md", "markdown", ""],
        ],
      );
      assert.equal(await sidebarText(app, ".sidebar-folder-name"), "proj");
      assert.equal((await rows(app)).find((r) => r.name === "icon.png").tip, "クリックでこの画像を本文に挿入");

      // Show-all lists the other files; photo.ico is drawn as an image but opens as text.
      await app.driver.findElement(By.css(".sidebar-filter input")).click();
      await waitFor(async () => (await rowNames(app)).includes("photo.ico"), { message: "all files" });
      assert.equal(await localItem(app, "showAll"), "1");
      assert.deepEqual(
        (await rows(app)).filter((r) => ["photo.ico", "other.txt"].includes(r.name)).map((r) => r.icon),
        ["txt", "image"],
      );
      await row(app, join(folder, "photo.ico")).click();
      await waitForActiveFile(app, join(folder, "photo.ico"));
      assert.equal(await editorText(app), "ico");
      assert.ok(await app.exec(`return !!document.querySelector(".tab.active .file-type-icon[data-icon=image]");`));

      // A file click opens it and marks its row; the folder rows fold and unfold.
      await row(app, join(folder, "a.md")).click();
      await waitForActiveFile(app, join(folder, "a.md"));
      await waitFor(async () => (await rows(app)).find((r) => r.active)?.name === "a.md", {
        message: "the active row",
      });
      await row(app, join(folder, "notes", "deep")).click();
      await row(app, join(folder, "notes")).click();
      assert.equal((await rows(app)).find((r) => r.name === "notes").caret, "▸");
      assert.ok(!(await rowNames(app)).includes("b.md"));
      await row(app, join(folder, "notes")).click();
      assert.deepEqual(
        (await rows(app)).filter((r) => ["deep", "c.md"].includes(r.name)).map((r) => r.name),
        ["deep", "c.md"],
        "sub-folders come back expanded",
      );

      // Ctrl+Shift+B hides the sidebar, handing the keyboard to the document, and shows it again as it was.
      await app.driver.findElement(By.css(".sidebar-search input")).click();
      await chord(app, Key.CONTROL, Key.SHIFT, "b");
      await waitFor(async () => !(await app.exec(`return !!document.querySelector(".sidebar, .sidebar-resizer");`)), {
        message: "the sidebar to go",
      });
      await waitFor(() => app.exec(`return document.activeElement === ${VIEW}.contentDOM;`), {
        message: "the editor's focus",
      });
      await chord(app, Key.CONTROL, Key.SHIFT, "B");
      await waitFor(async () => (await rowNames(app)).includes("other.txt"), { message: "the sidebar again" });
      assert.equal(await app.exec(`return document.querySelector(".sidebar-filter input").checked;`), true);

      // The folder goes into the session and is listed again at the next start.
      await waitFor(() => JSON.parse(readFileSync(join(profile.appData, "session.json"), "utf8")).folder === folder, {
        message: "the folder in the session",
      });
    });
    await withApp({ profile }, async (again) => {
      await waitFor(async () => (await rowNames(again)).includes("a.md"), { message: "the restored tree" });
      assert.equal(await sidebarText(again, ".sidebar-folder-name"), "proj");
      // A folder that can no longer be read says so, keeping what was listed.
      rmSync(folder, { recursive: true });
      await again.driver.findElement(By.css(".sidebar-filter input")).click();
      await waitFor(async () => (await sidebarText(again, ".sidebar-failed")) === "フォルダを読み込めませんでした", {
        message: "the listing failure",
      });
      assert.ok((await rowNames(again)).includes("a.md"));
    });
  });
});

test("searching the folder: one request for quick typing, blank queries, the summary, hits that open and move the caret", async () => {
  await withProfile(async (profile) => {
    const many = Array.from({ length: 1200 }, (_, i) => `zz ${i}`).join("\n");
    const folder = makeTree(join(profile.files, "proj"), {
      "one.md": "first ab line\nsecond\nthird\nfourth\nfifth AB and ab\n",
      "two.md": "ab at the top\n",
      "many.md": many,
    });
    await withApp({ profile }, async (app) => {
      await openFolder(app, folder, "toolbar");
      await waitFor(async () => (await rowNames(app)).length === 3, { message: "the tree" });
      await row(app, join(folder, "two.md")).click();
      await waitForActiveFile(app, join(folder, "two.md"));
      await placeCaret(app, 5);
      await recordInvokes(app);

      // Spaces only: nothing is sent and the tree stays.
      await typeInto(app, ".sidebar-search input", "   ");
      await sleep(600);
      assert.deepEqual(await invokesOf(app, "search_dir"), []);
      assert.equal((await rowNames(app)).length, 3);
      assert.equal(await app.exec(`return !!document.querySelector(".sidebar-clear");`), false);

      // "a" then "b" within 250 ms: one search, for "ab".
      // Typed by the page itself, 100 ms apart: keystrokes from the driver may
      // come further apart than that on a busy machine.
      await app.exec(`const input = document.querySelector(".sidebar-search input");
      const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
      const typeValue = (value) => {
        setValue.call(input, value);
        input.dispatchEvent(new Event("input", { bubbles: true }));
      };
      typeValue("a");
      setTimeout(() => typeValue("ab"), 100);`);
      await waitFor(() => sidebarText(app, ".search-summary"), { message: "the summary" });
      assert.deepEqual(await invokesOf(app, "search_dir"), [{ dir: folder, query: "ab" }]);
      assert.equal(await sidebarText(app, ".search-summary"), "3 件 / 2 ファイル");
      // The host lists files in its own order; the hits of one file stay together.
      const hits = await hitRows(app);
      assert.deepEqual(hits.map((h) => [h.file, h.line, h.marks]).sort(), [
        ["one.md", "1", ["ab"]],
        ["one.md", "5", ["AB", "ab"]],
        ["two.md", "1", ["ab"]],
      ]);
      assert.equal(hits.find((h) => h.line === "5").tip, "5 行目");

      // A hit on line 5 opens the file with the caret at that line's start.
      await clickHit(app, "one.md", "5");
      await waitForActiveFile(app, join(folder, "one.md"));
      await waitFor(async () => (await caret(app)).line === 5, { message: "the caret on line 5" });
      assert.equal((await caret(app)).head, "first ab line\nsecond\nthird\nfourth\n".length);

      // A hit on line 1 of an open file only brings its tab forward.
      await clickHit(app, "two.md", "1");
      await waitForActiveFile(app, join(folder, "two.md"));
      await sleep(300);
      assert.equal((await caret(app)).head, 5, "the caret stays where it was");
      assert.equal((await tabs(app)).length, 3);

      // 1000 hits or more read as "1000+"; no match names the query.
      await app.driver.findElement(By.css(".sidebar-search input")).clear();
      await typeInto(app, ".sidebar-search input", "zz");
      await waitFor(async () => (await sidebarText(app, ".search-summary")) === "1000+ 件 / 1 ファイル", {
        message: "1000+",
      });
      await typeInto(app, ".sidebar-search input", "q");
      await waitFor(async () => (await sidebarText(app, ".sidebar-body .sidebar-note")) === "「zzq」に一致なし", {
        message: "no match",
      });

      // The clear button empties the box and brings the tree back.
      await app.driver.findElement(By.css(".sidebar-clear")).click();
      await waitFor(async () => (await rowNames(app)).length === 3, { message: "the tree again" });
      assert.equal(await app.exec(`return document.querySelector(".sidebar-search input").value;`), "");
    });
  });
});

test("image links are relative to the document, or to the folder for an untitled one", async () => {
  await withProfile(async (profile) => {
    const folder = makeTree(join(profile.files, "site"), {
      "index.md": "",
      "posts/p.md": "",
      "img/icon.png": "png",
      "img/my shot.png": "png",
    });
    await withApp({ profile }, async (app) => {
      await openFolder(app, folder, "menu");
      await waitFor(async () => (await rowNames(app)).includes("icon.png"), { message: "the tree" });
      const icon = join(folder, "img", "icon.png");
      for (const [doc, link] of [
        ["index.md", "![](img/icon.png)"],
        [join("posts", "p.md"), "![](../img/icon.png)"],
      ]) {
        await row(app, join(folder, doc)).click();
        await waitForActiveFile(app, join(folder, doc));
        await row(app, icon).click();
        await waitFor(async () => (await editorText(app)) === link, { message: link });
        assert.equal(
          await app.exec(`return document.activeElement === ${VIEW}.contentDOM;`),
          true,
          "the editor has the focus",
        );
      }
      // A target with a space goes inside angle brackets, so it stays one link.
      await placeCaret(app, Number.MAX_SAFE_INTEGER);
      await row(app, join(folder, "img", "my shot.png")).click();
      await waitFor(async () => (await editorText(app)) === "![](../img/icon.png)![](<../img/my shot.png>)", {
        message: "the bracketed link",
      });
      await chord(app, Key.CONTROL, "n");
      await waitFor(async () => (await activeTab(app)).tip !== join(folder, "posts", "p.md"), { message: "a new tab" });
      await row(app, icon).click();
      await waitFor(async () => (await editorText(app)) === "![](img/icon.png)", { message: "the untitled link" });
    });
  });
});

test("creating, renaming and trashing entries, with the context menu and the keyboard", async () => {
  await withProfile(async (profile) => {
    // Under the private home, on the disk: the desktop trash works there.
    const folder = makeTree(join(profile.home, "work"), {});
    const trash = join(profile.data, "Trash", "files");
    // Modified documents stay modified until the test saves them.
    writeSettingsFile(profile, { autoSave: false });
    await withApp({ profile }, async (app) => {
      await openFolder(app, folder);
      await waitFor(async () => (await sidebarText(app, ".sidebar-note")) === ".md ファイルがありません", {
        message: "no .md",
      });

      // New file at the top: the editor replaces the note; blank and Escape do nothing.
      await app.driver.findElement(By.css(".sidebar-folder .sidebar-tool")).click();
      await waitFor(() => app.exec(`return document.activeElement?.classList.contains("name-editor-input");`), {
        message: "the name field",
      });
      assert.equal(await sidebarText(app, ".sidebar-note"), null);
      await type(app, "   " + Key.ENTER);
      await waitFor(async () => (await sidebarText(app, ".sidebar-note")) === ".md ファイルがありません", {
        message: "the note back",
      });
      await app.driver.findElement(By.css(".sidebar-folder .sidebar-tool")).click();
      await type(app, "x" + Key.ESCAPE);
      await sleep(300);
      assert.deepEqual(readdirSync(folder), []);
      assert.equal(dialogsOf(profile, "message").length, 0);

      await app.driver.findElement(By.css(".sidebar-folder .sidebar-tool")).click();
      await type(app, "plan.md" + Key.ENTER);
      const plan = join(folder, "plan.md");
      await waitForActiveFile(app, plan);
      assert.ok(existsSync(plan));
      assert.deepEqual(await rowNames(app), ["plan.md"]);

      // A new folder through the header, a file in it through the context menu.
      await app.driver.findElements(By.css(".sidebar-folder .sidebar-tool")).then((found) => found[1].click());
      await type(app, "docs" + Key.ENTER);
      await waitFor(async () => (await rowNames(app)).includes("docs"), { message: "the folder" });
      const docs = join(folder, "docs");
      await app.driver.actions().contextClick(row(app, docs)).perform();
      const menuItems = () =>
        app.exec(`return [...document.querySelectorAll(".tree-menu button")].map((b) => b.textContent);`);
      assert.deepEqual(await menuItems(), ["新規ファイル", "新規フォルダ", "名前を変更", "削除（ごみ箱へ）"]);
      await app.driver.findElement(By.css(".tree-menu button")).click();
      assert.deepEqual(await menuItems(), [], "a click on an item closes the menu");
      await type(app, "draft.md" + Key.ENTER);
      const draft = join(docs, "draft.md");
      await waitForActiveFile(app, draft);

      // A name that exists already: the host's message in an error box, nothing changes.
      await app.driver.findElement(By.css(".sidebar-folder .sidebar-tool")).click();
      await type(app, "plan.md" + Key.ENTER);
      await waitFor(() => dialogsOf(profile, "message").length === 1, { message: "the error box" });
      const box = dialogsOf(profile, "message")[0];
      assert.equal(box.kind, "error");
      assert.equal(box.title, "エラー");
      assert.equal(readFileSync(plan, "utf8"), "");

      // Rename the folder holding an open, modified document: the tab follows and keeps its text.
      await placeCaret(app, 0);
      await type(app, "unsaved words");
      await waitFor(async () => (await activeTab(app)).dirty, { message: "the tab to be modified" });
      await app.driver.actions().contextClick(row(app, docs)).perform();
      await app.driver.findElements(By.css(".tree-menu button")).then((found) => found[2].click());
      await waitFor(() => app.exec(`return document.activeElement?.value === "docs";`), {
        message: "the rename field",
      });
      assert.equal(
        await app.exec(`const f = document.activeElement; return [f.selectionStart, f.selectionEnd];`).then(String),
        "0,4",
      );
      await type(app, "notes" + Key.ENTER);
      const moved = join(folder, "notes", "draft.md");
      await waitFor(async () => (await activeTab(app)).tip === moved, { message: "the tab at the new path" });
      assert.equal((await activeTab(app)).title, "draft.md");
      assert.equal((await activeTab(app)).dirty, true);
      assert.equal(await editorText(app), "unsaved words");
      assert.deepEqual(JSON.parse(await localItem(app, "recentFiles")), [moved, plan]);
      await chord(app, Key.CONTROL, "s");
      await waitFor(() => existsSync(moved) && readFileSync(moved, "utf8") === "unsaved words", {
        message: "the save at the new place",
      });

      // Renaming a clean open file: the tab follows and the file is not taken for one deleted on disk.
      await waitFor(async () => !(await activeTab(app)).dirty, { message: "the tab to be saved" });
      await app.driver.actions().contextClick(row(app, moved)).perform();
      assert.deepEqual(await menuItems(), ["名前を変更", "削除（ごみ箱へ）"]);
      await app.driver.findElement(By.css(".tree-menu button")).click();
      await waitFor(() => app.exec(`return document.activeElement?.value === "draft.md";`), {
        message: "the name field",
      });
      await type(app, "final.md" + Key.ENTER);
      const final = join(folder, "notes", "final.md");
      await waitFor(async () => (await activeTab(app)).tip === final, { message: "the tab at the new name" });
      await sleep(1500);
      assert.equal((await activeTab(app)).dirty, false);
      assert.equal(await app.exec(`return !!document.querySelector(".disk-change-bar");`), false);

      // Keyboard: arrows move among rows, F2 renames, Delete asks to trash.
      await app.driver.findElement(By.css(".sidebar-search input")).click();
      await type(app, Key.ARROW_DOWN);
      await waitFor(async () => (await focusedName(app)) === "notes", { message: "the first row focused" });
      await type(app, Key.ARROW_DOWN);
      assert.equal(await focusedName(app), "final.md");
      // ← goes up to the folder, then folds it; → unfolds it, then goes down into it.
      await type(app, Key.ARROW_LEFT);
      assert.equal(await focusedName(app), "notes");
      await type(app, Key.ARROW_LEFT);
      await waitFor(async () => !(await rowNames(app)).includes("final.md"), { message: "the folder folded" });
      await type(app, Key.ARROW_RIGHT);
      await waitFor(async () => (await rowNames(app)).includes("final.md"), { message: "the folder unfolded" });
      await type(app, Key.ARROW_RIGHT);
      assert.equal(await focusedName(app), "final.md");
      await type(app, Key.ARROW_DOWN);
      assert.equal(await focusedName(app), "plan.md");
      await type(app, Key.F2);
      await waitFor(() => app.exec(`return document.activeElement?.value === "plan.md";`), {
        message: "the rename field",
      });
      await type(app, Key.ESCAPE);
      await waitFor(async () => (await focusedName(app)) === "plan.md", { message: "the row focused again" });

      // Delete, cancelled: nothing happens.
      profile.scriptDialogs({ message: ["Cancel"] });
      await type(app, Key.DELETE);
      await waitFor(() => dialogsOf(profile, "message").length === 2, { message: "the confirmation" });
      const confirmation = dialogsOf(profile, "message")[1];
      assert.deepEqual(
        [confirmation.kind, confirmation.message, confirmation.title],
        ["warning", "「plan.md」をごみ箱へ移動しますか？", "削除"],
      );
      await sleep(300);
      assert.ok(existsSync(plan));

      // Delete, confirmed: the file goes to the desktop trash; its open tab becomes untitled and unsaved.
      await row(app, plan).click();
      await waitForActiveFile(app, plan);
      await placeCaret(app, 0);
      await type(app, "kept text");
      profile.scriptDialogs({ message: ["Ok"] });
      await app.driver.actions().contextClick(row(app, plan)).perform();
      await app.driver.findElement(By.css(".tree-menu button.danger")).click();
      await waitFor(() => !existsSync(plan), { message: "the file to go" });
      assert.deepEqual(readdirSync(trash), ["plan.md"]);
      assert.equal(readFileSync(join(trash, "plan.md"), "utf8"), "");
      await waitFor(async () => (await activeTab(app)).tip?.startsWith("無題"), { message: "an untitled tab" });
      assert.equal((await activeTab(app)).dirty, true);
      assert.equal(await editorText(app), "kept text");
      assert.ok(!(await rowNames(app)).includes("plan.md"));
      assert.deepEqual(JSON.parse(await localItem(app, "recentFiles")), [final]);
    });
  });
});

test("dragging the strip sets the width; below 120 px it hides the sidebar, which comes back 240 px wide", async () => {
  await withApp({}, async (app) => {
    const width = () => app.exec(`return document.querySelector(".sidebar")?.getBoundingClientRect().width ?? null;`);
    await waitFor(async () => (await width()) === 240, { message: "the sidebar at 240 px" });
    const strip = await app.driver.findElement(By.css(".sidebar-resizer"));
    const settings = async () => JSON.parse(await localItem(app, "settings"));

    await app.driver.actions().move({ origin: strip }).press().move({ origin: strip, x: -110 }).release().perform();
    await waitFor(async () => (await width()) === 150, { message: "150 px after a release at 130" });
    assert.equal((await settings()).sidebarWidth, 150);

    const wide = await app.driver.findElement(By.css(".sidebar-resizer"));
    await app.driver.actions().move({ origin: wide }).press().move({ origin: wide, x: 170 }).release().perform();
    await waitFor(async () => (await width()) === 320, { message: "320 px" });

    const strip3 = await app.driver.findElement(By.css(".sidebar-resizer"));
    await app.driver.actions().move({ origin: strip3 }).press().move({ origin: strip3, x: -220 }).release().perform();
    await waitFor(async () => (await width()) === null, { message: "the sidebar to be hidden" });
    assert.deepEqual([(await settings()).sidebarVisible, (await settings()).sidebarWidth], [false, 240]);

    await chord(app, Key.CONTROL, Key.SHIFT, "b");
    await waitFor(async () => (await width()) === 240, { message: "the sidebar back at 240 px" });
  });
});
