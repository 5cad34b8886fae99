import { spawn } from "node:child_process";
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, renameSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key } from "selenium-webdriver";
import { run, waitFor, sleep, withApp, withProfile } from "./harness.mjs";
import {
  VIEW,
  activeTab,
  caret,
  chord,
  editorText,
  placeCaret,
  placeCaretAtEnd,
  tabs,
  type,
  waitForActiveFile,
  waitForExit,
  writeSettingsFile,
} from "./workspace-helpers.mjs";

// Longer than the auto-save pause, so a write that was going to happen has happened.
const PAST_AUTO_SAVE_MS = 2500;

/** Replaces a file the way editors and sync tools do: a new file renamed over the old one. */
function replaceFile(path, text) {
  writeFileSync(`${path}.tmp`, text);
  renameSync(`${path}.tmp`, path);
}

const barShown = (app) => app.exec(`return !!document.querySelector(".disk-change-bar");`);
const waitForBar = (app, shown = true) =>
  waitFor(async () => (await barShown(app)) === shown, { message: shown ? "the bar" : "the bar to go" });
const choose = (app, choice) => app.driver.findElement(By.css(`.disk-change-bar .disk-change-${choice}`)).click();

/** The active tab's marks in the tab strip and the status bar's save cell. */
function marks(app) {
  return app.exec(`const tab = document.querySelector(".tab.active");
    const cell = document.querySelector(".status-save");
    return { tab: [...tab.classList].filter((c) => c.startsWith("tab-")).join(" "),
             mark: !!tab.querySelector(".tab-outside"), cell: cell.className, text: cell.textContent };`);
}

test("a clean tab takes a change made outside in place, caret line and scroll kept, and undo gives back what was shown", async () => {
  await withProfile(async (profile) => {
    const file = join(profile.files, "notes.md");
    const lines = Array.from({ length: 120 }, (_, i) => `line ${i + 1}`);
    const original = lines.join("\n") + "\n";
    writeFileSync(file, original);
    await withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      await placeCaret(app, original.indexOf("line 60") + 3);
      await app.exec(`const v = ${VIEW}; v.scrollDOM.scrollTop = v.lineBlockAt(v.state.doc.line(50).from).top;`);
      await waitFor(async () => (await app.exec(`return ${VIEW}.scrollDOM.scrollTop;`)) > 0, { message: "the scroll" });
      const scrolled = await app.exec(`return ${VIEW}.scrollDOM.scrollTop;`);

      // Lines come and go above the caret; the caret keeps its line number and column.
      const changed = [
        "inserted",
        ...lines.slice(0, 10),
        ...lines.slice(12, 100),
        "line 100 edited",
        ...lines.slice(100),
      ];
      const theirs = changed.join("\n") + "\n";
      replaceFile(file, theirs);
      await waitFor(async () => (await editorText(app)) === theirs, { message: "the reload" });
      const at = await caret(app);
      assert.equal(at.line, 60);
      assert.equal(
        await app.exec(`const v = ${VIEW}; return v.state.selection.main.head - v.state.doc.line(60).from;`),
        3,
      );
      await waitFor(async () => Math.abs((await app.exec(`return ${VIEW}.scrollDOM.scrollTop;`)) - scrolled) <= 2, {
        message: "the same scroll position",
      });
      assert.equal((await activeTab(app)).dirty, false);
      assert.equal(await barShown(app), false);

      await chord(app, Key.CONTROL, "z");
      await waitFor(async () => (await editorText(app)) === original, { message: "undo to bring the old text back" });
      assert.equal((await activeTab(app)).dirty, true, "what was shown is no longer what the disk holds");
    });
  });
});

test("unsaved edits meet a change on disk: a bar, no auto-save, a question before Ctrl+S, and each choice does what it says", async () => {
  await withProfile(async (profile) => {
    const file = join(profile.files, "notes.md");
    writeFileSync(file, "# Notes\n");
    await withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      await placeCaretAtEnd(app);
      await type(app, "mine");
      writeFileSync(file, "theirs\n");
      await waitForBar(app);
      assert.deepEqual(await marks(app), {
        tab: "tab-changed",
        mark: true,
        cell: "status-cell status-save status-changed",
        text: "ディスク上で変更あり",
      });
      assert.match(await app.exec(`return document.querySelector(".disk-change-text").textContent;`), /「notes\.md」/);
      await type(app, " more");
      await sleep(PAST_AUTO_SAVE_MS);
      assert.equal(readFileSync(file, "utf8"), "theirs\n", "auto-save leaves their version alone");

      // Ctrl+S asks; Cancel writes nothing.
      profile.scriptDialogs({ message: ["Cancel"] });
      await chord(app, Key.CONTROL, "s");
      await waitFor(() => profile.dialogLog().length === 1, { message: "the question" });
      assert.equal(profile.dialogLog()[0].request.kind, "warning");
      await sleep(500);
      assert.equal(readFileSync(file, "utf8"), "theirs\n");
      assert.equal(await barShown(app), true);

      // Compare: their version in a tab of its own that cannot be edited.
      const tabCount = (await tabs(app)).length;
      await choose(app, "compare");
      await waitFor(async () => (await tabs(app)).length === tabCount + 1, { message: "the comparison tab" });
      assert.equal((await activeTab(app)).title, "notes.md（ディスク上）");
      assert.equal(await editorText(app), "theirs\n");
      await placeCaretAtEnd(app);
      await type(app, "typed");
      await chord(app, Key.CONTROL, "b");
      assert.equal(await editorText(app), "theirs\n");
      await chord(app, Key.CONTROL, "w");
      await waitFor(async () => (await tabs(app)).length === tabCount, { message: "the comparison tab to close" });
      assert.equal(await editorText(app), "# Notes\nmine more");

      // Keep mine: the bar goes and auto-save writes ours.
      await choose(app, "keepMine");
      await waitForBar(app, false);
      await waitFor(() => readFileSync(file, "utf8") === "# Notes\nmine more", { message: "our version written" });
      await waitFor(async () => (await activeTab(app)).dirty === false, { message: "a clean tab" });
      assert.deepEqual((await marks(app)).tab, "");

      // Ctrl+S with OK writes over theirs.
      await type(app, "!");
      writeFileSync(file, "theirs 2\n");
      await waitForBar(app);
      profile.scriptDialogs({ message: ["Ok"] });
      await chord(app, Key.CONTROL, "s");
      await waitFor(() => readFileSync(file, "utf8") === "# Notes\nmine more!", { message: "the confirmed save" });
      await waitForBar(app, false);

      // Reload from disk: their text, clean; undo brings ours back.
      await type(app, "?");
      replaceFile(file, "theirs 3\n");
      await waitForBar(app);
      await choose(app, "reload");
      await waitFor(async () => (await editorText(app)) === "theirs 3\n", { message: "their text" });
      await waitForBar(app, false);
      assert.equal((await activeTab(app)).dirty, false);
      await chord(app, Key.CONTROL, "z");
      await waitFor(async () => (await editorText(app)) === "# Notes\nmine more!?", { message: "ours again" });
    });
  });
});

test("a deleted file stays open marked as deleted, auto-save does not bring it back and Ctrl+S does", async () => {
  await withProfile(async (profile) => {
    const file = join(profile.files, "gone.md");
    writeFileSync(file, "keep me\n");
    await withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      rmSync(file);
      await waitFor(async () => (await marks(app)).tab === "tab-deleted", { message: "the deleted mark" });
      assert.deepEqual(await marks(app), {
        tab: "tab-deleted",
        mark: true,
        cell: "status-cell status-save status-deleted",
        text: "ディスク上で削除済み",
      });
      assert.equal((await activeTab(app)).dirty, true, "its text is nowhere on disk now");
      assert.equal(await editorText(app), "keep me\n");

      await placeCaretAtEnd(app);
      await type(app, "more");
      await sleep(PAST_AUTO_SAVE_MS);
      assert.equal(existsSync(file), false, "auto-save does not re-create it");

      await chord(app, Key.CONTROL, "s");
      await waitFor(() => existsSync(file) && readFileSync(file, "utf8") === "keep me\nmore", {
        message: "the file again",
      });
      await waitFor(async () => (await marks(app)).tab === "", { message: "the mark to go" });
      assert.equal((await activeTab(app)).dirty, false);
    });
  });
});

test("unsaved tabs restored at start-up meet files changed or deleted meanwhile, also from sessions that kept no record", async () => {
  await withProfile(async (profile) => {
    writeSettingsFile(profile, { autoSave: false });
    const file = join(profile.files, "notes.md");
    writeFileSync(file, "base\n");
    await withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      await placeCaretAtEnd(app);
      await type(app, "unsaved");
      // Quit from the menu: the session is written on the way out.
      const pid = await app.pid();
      await chord(app, Key.ALT, "f");
      await chord(app, Key.ARROW_UP);
      await chord(app, Key.ENTER);
      await waitForExit(app, pid);
    });
    const session = JSON.parse(readFileSync(join(profile.appData, "session.json"), "utf8"));
    const entry = session.tabs.find((t) => t.path === file);
    assert.equal(entry.dirty, true);
    assert.equal(typeof entry.disk.stamp, "string", "the session keeps what the tab knew of its file");

    // Changed while the program was not running, then restarted with auto-save on.
    writeFileSync(file, "changed meanwhile\n");
    writeSettingsFile(profile, { autoSave: true });
    await withApp({ profile }, async (app) => {
      await waitForActiveFile(app, file);
      assert.equal(await editorText(app), "base\nunsaved");
      await waitForBar(app);
      await sleep(PAST_AUTO_SAVE_MS);
      assert.equal(readFileSync(file, "utf8"), "changed meanwhile\n", "the restored tab is not written over it");
    });

    // A session without records: a file modified after the session was
    // written counts as changed, one modified before does not; a missing one is deleted.
    const [later, earlier, gone] = ["later.md", "earlier.md", "gone.md"].map((n) => join(profile.files, n));
    writeFileSync(later, "theirs\n");
    writeFileSync(earlier, "old\n");
    const writtenAt = Date.now() - 60_000;
    utimesSync(earlier, new Date(writtenAt - 60_000), new Date(writtenAt - 60_000));
    const entryFor = (path, text) => ({ path, dirty: true, text, eol: "lf", bom: false });
    mkdirSync(profile.appData, { recursive: true });
    writeFileSync(
      join(profile.appData, "session.json"),
      JSON.stringify({
        v: 1,
        tabs: [entryFor(later, "mine\n"), entryFor(earlier, "edited\n"), entryFor(gone, "kept\n")],
        activeIndex: 0,
        folder: null,
        ts: writtenAt,
      }),
    );
    await withApp({ profile }, async (app) => {
      await waitForActiveFile(app, later);
      await waitForBar(app);
      await waitFor(
        async () =>
          (await app.exec(`return [...document.querySelectorAll(".tab")].map((t) => t.className);`)).join("|") ===
          "tab active tab-changed|tab|tab tab-deleted",
        { message: "the marks of the restored tabs" },
      );
      await chord(app, Key.CONTROL, Key.TAB);
      await waitForActiveFile(app, earlier);
      await waitFor(() => readFileSync(earlier, "utf8") === "edited\n", { message: "the unchanged file's auto-save" });
      await chord(app, Key.CONTROL, Key.TAB);
      await waitForActiveFile(app, gone);
      await sleep(PAST_AUTO_SAVE_MS);
      assert.equal(existsSync(gone), false);
      assert.equal(readFileSync(later, "utf8"), "theirs\n");
    });
  });
});

test("a burst of a hundred outside writes reaches the page as a few reports and ends in the last version", async () => {
  await withProfile(async (profile) => {
    const file = join(profile.files, "busy.md");
    writeFileSync(file, "start\n");
    await withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      await app.exec(`window.fileReports = 0;
      window.addEventListener("verdel-host-event", (e) => { if (e.detail.event === "file-changed") window.fileReports++; });`);
      for (let i = 1; i <= 100; i++) writeFileSync(file, `version ${i}\n`);
      await waitFor(async () => (await editorText(app)) === "version 100\n", { message: "the last version" });
      await sleep(1500);
      const reports = await app.exec(`return window.fileReports;`);
      assert.ok(reports >= 1 && reports <= 10, `${reports} reports for 100 writes`);
      assert.equal((await activeTab(app)).dirty, false);
      assert.equal(readFileSync(file, "utf8"), "version 100\n");
    });
  });
});

test("coming back to the window looks at the open files again", async () => {
  await withProfile(async (profile) => {
    const file = join(profile.files, "seen.md");
    writeFileSync(file, "text\n");
    await withApp({ profile, args: [file] }, async (app) => {
      const other = spawn("xmessage", ["-name", "elsewhere", "elsewhere"], { stdio: "ignore" });
      try {
        await waitForActiveFile(app, file);
        await app.exec(`const handler = (window.__invokeHandler = window.webkit.messageHandlers.invoke);
      const post = handler.postMessage.bind(handler);
      window.looks = 0;
      handler.postMessage = (request) => {
        if (request.name === "file_stamps") window.looks++;
        return post(request);
      };`);
        const pid = String(await app.pid());
        const ours = (await run("wmctrl", ["-l", "-p"])).stdout.split("\n").find((l) => l.split(/\s+/)[2] === pid);
        assert.ok(ours, "the program's window");
        const focused = async () => Number((await run("xdotool", ["getwindowfocus"])).stdout.trim());
        await waitFor(async () => (await focused()) !== Number(ours.split(/\s+/)[0]), {
          message: "another window in front",
        });
        await sleep(500);
        const before = await app.exec(`return window.looks;`);
        await run("wmctrl", ["-i", "-a", ours.split(/\s+/)[0]]);
        await waitFor(async () => (await app.exec(`return window.looks;`)) > before, { message: "a look at the file" });
      } finally {
        other.kill();
      }
    });
  });
});
