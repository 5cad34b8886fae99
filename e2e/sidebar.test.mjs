import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key } from "selenium-webdriver";
import { launch, makeProfile, sleep, waitFor } from "./harness.mjs";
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
} from "./workspace-helpers.mjs";

// ---- helpers ------------------------------------------------------------------

function makeTree(root, files) {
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

const row = (app, path) => app.driver.findElement(By.css(`.sidebar [role="treeitem"][data-path=${JSON.stringify(path)}]`));

/** Opens `folder` through the sidebar's button and the scripted folder chooser. */
async function openFolder(app, folder) {
  app.profile.scriptDialogs({ folder: [folder] });
  await app.driver.findElement(By.css(".sidebar-open")).click();
  await waitFor(async () => (await sidebarText(app, ".sidebar-folder-name")) !== null, { message: "the folder row" });
}

const dialogsOf = (profile, kind) => profile.dialogLog().filter((d) => d.kind === kind).map((d) => d.request);

/** Records the host commands the page sends from now on. */
const recordInvokes = (app) =>
  app.exec(`const handler = window.webkit.messageHandlers.invoke;
    const send = handler.postMessage.bind(handler);
    window.__invokes = [];
    handler.postMessage = (message) => { window.__invokes.push(message); return send(message); };`);
const invokesOf = (app, name) =>
  app.exec(`return window.__invokes.filter((m) => m.name === arguments[0]).map((m) => m.args);`, name);

async function typeInto(app, selector, text) {
  const field = await app.driver.findElement(By.css(selector));
  await field.click();
  await field.sendKeys(text);
}

const focusedName = (app) =>
  app.exec(`const e = document.activeElement; return e && e.dataset.path ? e.querySelector(".tree-name").textContent : e ? e.className : null;`);

// ---- tests --------------------------------------------------------------------

test("the sidebar without a folder, opening one, the tree, show-all, toggling and the folder in the next session", async () => {
  const profile = makeProfile();
  const folder = makeTree(join(profile.files, "proj"), {
    "a.md": "# A\n",
    "notes/b.md": "# B\n",
    "notes/deep/c.md": "c\n",
    "img/icon.png": "png",
    "photo.ico": "ico",
    "other.txt": "text file\n",
  });
  const app = await launch({ profile });
  try {
    await waitFor(() => sidebarText(app, ".sidebar"), { message: "the sidebar" });
    assert.equal(await sidebarText(app, ".sidebar-note"), "フォルダを開くと\n.md ファイルが並びます");
    assert.equal(await app.exec(`return document.querySelectorAll(".sidebar input").length;`), 0, "no search box, no filter");
    assert.ok(await app.exec(`return !!document.querySelector(".tab .file-type-icon[data-icon=file]");`), "the untitled tab's icon");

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
    await waitFor(async () => (await rows(app)).find((r) => r.active)?.name === "a.md", { message: "the active row" });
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

    // Ctrl+Shift+B hides the sidebar and shows it again as it was.
    await chord(app, Key.CONTROL, Key.SHIFT, "b");
    await waitFor(async () => !(await app.exec(`return !!document.querySelector(".sidebar, .sidebar-resizer");`)), {
      message: "the sidebar to go",
    });
    await chord(app, Key.CONTROL, Key.SHIFT, "B");
    await waitFor(async () => (await rowNames(app)).includes("other.txt"), { message: "the sidebar again" });
    assert.equal(await app.exec(`return document.querySelector(".sidebar-filter input").checked;`), true);

    // The folder goes into the session and is listed again at the next start.
    await waitFor(() => JSON.parse(readFileSync(join(profile.appData, "session.json"), "utf8")).folder === folder, {
      message: "the folder in the session",
    });
  } finally {
    await app.quit();
  }
  const again = await launch({ profile });
  try {
    await waitFor(async () => (await rowNames(again)).includes("a.md"), { message: "the restored tree" });
    assert.equal(await sidebarText(again, ".sidebar-folder-name"), "proj");
    // A folder that can no longer be read says so, keeping what was listed.
    rmSync(folder, { recursive: true });
    await again.driver.findElement(By.css(".sidebar-filter input")).click();
    await waitFor(async () => (await sidebarText(again, ".sidebar-failed")) === "フォルダを読み込めませんでした", {
      message: "the listing failure",
    });
    assert.ok((await rowNames(again)).includes("a.md"));
  } finally {
    await again.quit();
    profile.remove();
  }
});
