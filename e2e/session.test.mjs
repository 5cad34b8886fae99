import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Key } from "selenium-webdriver";
import { waitFor, sleep, withApp, withProfile } from "./harness.mjs";
import {
  activeTab,
  chord,
  editorText,
  placeCaretAtEnd,
  tabs,
  type,
  waitForActiveFile,
  waitForExit,
  writeSettingsFile,
} from "./workspace-helpers.mjs";

const sessionPath = (profile) => join(profile.appData, "session.json");
const readSession = (profile) => JSON.parse(readFileSync(sessionPath(profile), "utf8"));

function writeAppData(profile, name, value) {
  mkdirSync(profile.appData, { recursive: true });
  writeFileSync(join(profile.appData, name), typeof value === "string" ? value : JSON.stringify(value));
}

test("unsaved and untitled tabs survive quitting and come back dirty, the active tab as it was", async () => {
  await withProfile(async (profile) => {
    writeSettingsFile(profile, { autoSave: false });
    const clean = join(profile.files, "clean.md");
    const edited = join(profile.files, "edited.md");
    writeFileSync(clean, "clean text\n");
    writeFileSync(edited, "on disk\r\n");
    await withApp({ profile, args: [clean] }, async (app) => {
      await waitForActiveFile(app, clean);
      profile.scriptDialogs({ open: [edited] });
      await chord(app, Key.CONTROL, "o");
      await waitForActiveFile(app, edited);
      await placeCaretAtEnd(app);
      await type(app, "typed");
      await chord(app, Key.CONTROL, "n");
      await waitFor(async () => (await tabs(app)).length === 4, { message: "a new tab" });
      await type(app, "untitled words");
      const typedAt = Date.now();
      // The session follows 800 ms after the last change.
      await waitFor(() => readSession(profile).tabs.at(-1)?.text === "untitled words", {
        message: "the session write",
      });
      assert.ok(Date.now() - typedAt >= 700, "not before the pause");
      assert.deepEqual(
        (await tabs(app)).map((t) => [t.title, t.dirty, t.active]),
        [
          ["無題-1", false, false],
          ["clean.md", false, false],
          ["edited.md", true, false],
          ["無題-2", true, true],
        ],
      );
      await type(app, " and more");

      // Quit from the menu: the window closes without a question and writes the session on its way.
      const pid = await app.pid();
      await chord(app, Key.ALT, "f");
      await chord(app, Key.ARROW_UP);
      await chord(app, Key.ENTER);
      await waitForExit(app, pid);
    });
    assert.deepEqual(
      profile.dialogLog().map((d) => d.kind),
      ["open"],
      "no question was asked",
    );

    const session = readSession(profile);
    assert.equal(session.v, 1);
    assert.equal(session.activeIndex, 3);
    assert.deepEqual(
      session.tabs.map((t) => [t.path, t.dirty, t.eol, "text" in t ? t.text.split("\n")[0] : null]),
      [
        [null, false, "lf", "# verdel へようこそ"],
        [clean, false, "lf", null],
        [edited, true, "crlf", "on disk"],
        [null, true, "lf", "untitled words and more"],
      ],
    );
    assert.equal(readFileSync(edited, "utf8"), "on disk\r\n", "closing writes no document");

    await withApp({ profile }, async (app) => {
      await waitFor(async () => (await tabs(app)).length === 4, { message: "the restored tabs" });
      assert.deepEqual(
        (await tabs(app)).map((t) => [t.title, t.tip, t.dirty, t.active]),
        [
          ["無題-1", "無題-1", false, false],
          ["clean.md", clean, false, false],
          ["edited.md", edited, true, false],
          ["無題-2", "無題-2", true, true],
        ],
      );
      assert.equal(await editorText(app), "untitled words and more");
      await chord(app, Key.CONTROL, Key.SHIFT, Key.TAB);
      assert.equal(await editorText(app), "on disk\ntyped");
      // The restored dirty tab saves to its file again, in its own line ends.
      await chord(app, Key.CONTROL, "s");
      await waitFor(() => readFileSync(edited, "utf8") === "on disk\r\ntyped", { message: "the save" });
      await waitFor(async () => (await activeTab(app)).dirty === false, { message: "a clean tab" });
    });

    // A file given at the next start opens after the restore: here by activating the tab that has it.
    await withApp({ profile, args: [clean] }, async (app) => {
      await waitForActiveFile(app, clean);
      await sleep(300);
      assert.deepEqual(
        (await tabs(app)).map((t) => t.title),
        ["無題-1", "clean.md", "edited.md", "無題-2"],
      );
    });
  });
});

test("restoring skips files that are gone and counts the active index over the tabs that came back", async () => {
  await withProfile(async (profile) => {
    const [gone, a, c] = ["gone.md", "a.md", "c.md"].map((name) => join(profile.files, name));
    writeFileSync(a, "A\r\n");
    writeFileSync(c, "C\n");
    const entry = (path) => ({ path, dirty: false, eol: "lf", bom: false });
    writeAppData(profile, "session.json", {
      v: 1,
      tabs: [entry(gone), entry(a), entry(c), { path: null, dirty: true, text: "kept", eol: "lf", bom: false }],
      activeIndex: 1,
      folder: null,
      ts: 0,
    });
    await withApp({ profile }, async (app) => {
      await waitFor(async () => (await tabs(app)).length === 3, { message: "the restored tabs" });
      assert.deepEqual(
        (await tabs(app)).map((t) => [t.title, t.dirty, t.active]),
        [
          ["a.md", false, false],
          ["c.md", false, true],
          ["無題-1", true, false],
        ],
      );
      assert.equal(await editorText(app), "C\n");
      // The restored tab keeps the line ends of the file as it is now.
      await chord(app, Key.CONTROL, Key.SHIFT, Key.TAB);
      assert.equal(await editorText(app), "A\n");
      assert.match(await app.exec(`return document.querySelector(".status-bar")?.textContent ?? "";`), /CRLF/);
    });
  });
});

test("a session of another version is ignored and a draft fills the start-up tab instead", async () => {
  await withProfile(async (profile) => {
    writeAppData(profile, "session.json", {
      v: 2,
      tabs: [{ path: null, dirty: true, text: "from v2" }],
      activeIndex: 0,
    });
    writeAppData(profile, "draft.json", { path: null, source: "draft text" });
    await withApp({ profile }, async (app) => {
      await waitFor(async () => (await editorText(app)) === "draft text", { message: "the draft" });
      assert.deepEqual(await tabs(app), [{ title: "無題-1", tip: "無題-1", dirty: true, active: true }]);
      // The first write after the restore attempt replaces the ignored session.
      await waitFor(() => readSession(profile).v === 1, { message: "a new session" });
      assert.equal(readSession(profile).tabs[0].text, "draft text");
    });
  });
});

test("a draft that is the welcome document leaves the start-up tab clean", async () => {
  await withProfile(async (profile) => {
    const welcome = [
      "# verdel へようこそ",
      "",
      "左上の **「フォルダを開く」** から作業フォルダを選ぶと、左に .md ファイルが並びます。",
      "ファイルをクリックで開き、**Ctrl+S** で保存できます（未保存のときはタイトルに ● が付きます）。",
      "",
      "## 編集の心臓（M1）",
      "",
      "左で書くと、右のプレビューに*即座に*反映され、スクロールも連動します。",
      "",
      "- [x] チェックリスト（完了）",
      "- [ ] チェックリスト（未完了）",
      "",
      "~~取り消し線~~ と `インラインコード` も使えます。",
      "",
    ].join("\n");
    writeAppData(profile, "draft.json", { path: null, source: welcome });
    await withApp({ profile }, async (app) => {
      await waitFor(() => readSession(profile).v === 1, { message: "the first session write" });
      assert.equal(await editorText(app), welcome);
      assert.equal((await activeTab(app)).dirty, false);
    });
  });
});
