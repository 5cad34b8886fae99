// Files on disk through the running program: failed saves and opens are
// shown, nothing is replaced or dropped without a question, and no two tabs
// hold one file.

import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Button, By, Key } from "selenium-webdriver";
import { run, waitFor, sleep, withApp, withProfile } from "./harness.mjs";
import {
  VIEW,
  activeTab,
  chord,
  editorText,
  placeCaretAtEnd,
  tabs,
  type,
  waitForActiveFile,
  writeSettingsFile,
} from "./workspace-helpers.mjs";

const requestsOf = (profile, kind) =>
  profile
    .dialogLog()
    .filter((d) => d.kind === kind)
    .map((d) => d.request);

const saveCell = (app) =>
  app.exec(`const cell = document.querySelector(".status-bar .status-save");
    return { text: cell.textContent, title: cell.getAttribute("title"), failed: cell.classList.contains("failed") };`);

/** Waits for the next message box after `before` boxes and answers its request. */
async function nextBox(profile, before) {
  await waitFor(() => requestsOf(profile, "message").length > before, { message: "a message box" });
  return requestsOf(profile, "message")[before];
}

/** Counts the file writes the page has finished, failed or not. */
const countWrites = (app) =>
  app.exec(`
    // Held, so that the engine does not collect the wrapper and hand out a new one without the count.
    const handler = (window.__invokeHandler = window.webkit.messageHandlers.invoke);
    const post = handler.postMessage.bind(handler);
    window.__writes = 0;
    handler.postMessage = (request) =>
      request.name === "write_text_file" ? post(request).finally(() => window.__writes++) : post(request);`);
const writesDone = (app) => app.exec(`return window.__writes;`);

const tabElement = (app, title) =>
  app.driver.findElement(By.xpath(`//*[@role="tab"][.//*[contains(@class,"tab-title")][text()="${title}"]]`));

const closeQuestion = (name) => ({
  message: `「${name}」の変更を保存しますか？保存しないと変更は失われます。`,
  title: "確認",
  kind: "warning",
  buttons: ["キャンセル", "保存しない", "保存"],
});

test("a failed Ctrl+S shows the host's text in a box; a failed auto-save is marked in the status bar, without a box, until a save succeeds", async () => {
  await withProfile(async (profile) => {
    const folder = join(profile.files, "locked");
    mkdirSync(folder);
    const file = join(folder, "notes.md");
    writeFileSync(file, "start\n");
    await withApp({ profile, args: [file] }, async (app) => {
      try {
        await waitForActiveFile(app, file);
        await countWrites(app);
        // The folder becomes read-only with the file in it unchanged, so every
        // write fails (a file deleted on disk would not be written at all).
        for (const args of [
          ["--bind", folder, folder],
          ["-o", "remount,bind,ro", folder],
        ]) {
          const mounted = await run("mount", args);
          assert.equal(mounted.status, 0, mounted.stderr);
        }

        await placeCaretAtEnd(app);
        await type(app, "A");
        await waitFor(async () => (await saveCell(app)).failed, { message: "the failed auto-save" });
        const marked = await saveCell(app);
        assert.equal(marked.text, "保存に失敗");
        assert.match(marked.title, /\(os error 30\)$/, "the host's text on the cell");
        // Each pause in typing tries again; none of the tries raises a box.
        await type(app, "B");
        await waitFor(async () => (await writesDone(app)) === 2, { message: "the second auto-save" });
        await sleep(300);
        assert.deepEqual(requestsOf(profile, "message"), []);
        assert.deepEqual(await saveCell(app), marked);
        assert.equal((await activeTab(app)).dirty, true);

        profile.scriptDialogs({ message: ["OK"] });
        await chord(app, Key.CONTROL, "s");
        assert.deepEqual(await nextBox(profile, 0), { message: marked.title, title: "保存に失敗", kind: "error" });
        assert.equal((await activeTab(app)).dirty, true);

        await run("umount", [folder]);
        await chord(app, Key.CONTROL, "s");
        await waitFor(() => readFileSync(file, "utf8") === "start\nAB", { message: "the written file" });
        await waitFor(async () => (await saveCell(app)).text === "保存済み", { message: "the saved state" });
        assert.deepEqual(await saveCell(app), { text: "保存済み", title: null, failed: false });
        assert.equal((await activeTab(app)).dirty, false);
        assert.equal(requestsOf(profile, "message").length, 1);
      } finally {
        await run("umount", [folder]);
      }
    });
  });
});

test("closing a tab with unsaved text asks Save / Don't save / Cancel; a tab with nothing to lose closes at once", async () => {
  await withProfile(async (profile) => {
    writeSettingsFile(profile, { autoSave: false });
    const file = join(profile.files, "a.md");
    writeFileSync(file, "disk\n");
    await withApp({ profile, args: [file] }, async (app) => {
      const asked = () => requestsOf(profile, "message").length;
      await waitForActiveFile(app, file);
      await placeCaretAtEnd(app);
      await type(app, "X");

      // Cancel, by Ctrl+W: the tab stays with its text.
      profile.scriptDialogs({ message: ["キャンセル"] });
      await chord(app, Key.CONTROL, "w");
      assert.deepEqual(await nextBox(profile, 0), closeQuestion("a.md"));
      await sleep(300);
      assert.equal((await tabs(app)).length, 2);
      assert.equal(await editorText(app), "disk\nX");

      // Save, by the tab's ×: written, then closed.
      profile.scriptDialogs({ message: ["保存"] });
      await (await tabElement(app, "a.md")).findElement(By.css(".tab-close")).click();
      await waitFor(async () => (await tabs(app)).length === 1, { message: "the tab to close" });
      assert.equal(readFileSync(file, "utf8"), "disk\nX");
      assert.equal(asked(), 2);

      // Don't save, by a middle press on an inactive tab: the question shows that tab first.
      await chord(app, Key.CONTROL, "n");
      await type(app, "draft");
      await tabElement(app, "無題-1").click();
      await waitFor(async () => (await activeTab(app)).title === "無題-1", { message: "the first tab" });
      profile.scriptDialogs({ message: ["保存しない"] });
      const draft = await tabElement(app, "無題-2");
      await app.driver.actions().move({ origin: draft }).press(Button.MIDDLE).release(Button.MIDDLE).perform();
      assert.deepEqual(await nextBox(profile, 2), closeQuestion("無題-2"));
      await waitFor(async () => (await tabs(app)).length === 1, { message: "the draft tab to close" });

      // An untitled tab whose text was typed and taken out again asks nothing.
      await chord(app, Key.CONTROL, "n");
      await type(app, "x" + Key.BACK_SPACE);
      assert.equal((await activeTab(app)).dirty, true);
      await chord(app, Key.CONTROL, "w");
      await waitFor(async () => (await tabs(app)).length === 1, { message: "the empty tab to close" });

      // The last tab asks too. Save on an untitled tab is save-as: cancelling its dialog keeps the tab.
      await placeCaretAtEnd(app);
      await type(app, "y");
      profile.scriptDialogs({ message: ["保存"], save: [null] });
      await chord(app, Key.CONTROL, "w");
      assert.deepEqual(await nextBox(profile, 3), closeQuestion("無題-1"));
      await waitFor(() => requestsOf(profile, "save").length === 1, { message: "the save-as dialog" });
      await sleep(300);
      assert.deepEqual(await activeTab(app), { title: "無題-1", tip: "無題-1", dirty: true, active: true });

      // Don't save gives way to a fresh untitled tab.
      profile.scriptDialogs({ message: ["保存しない"] });
      await chord(app, Key.CONTROL, "w");
      assert.deepEqual(await nextBox(profile, 4), closeQuestion("無題-1"));
      await waitFor(async () => (await activeTab(app)).title === "無題-4", { message: "the fresh tab" });
      assert.equal(await editorText(app), "");
      assert.equal(asked(), 5);
    });
  });
});

test("save-as and the exports ask before the name with its ending replaces a file; declining returns to the dialog", async () => {
  await withProfile(async (profile) => {
    writeSettingsFile(profile, { autoSave: false });
    await withApp({ profile }, async (app) => {
      const at = (name) => join(profile.files, name);
      await placeCaretAtEnd(app);
      await chord(app, Key.CONTROL, "n");
      await type(app, "new text");
      const cases = [
        { press: () => chord(app, Key.CONTROL, Key.SHIFT, "s"), file: "notes.md" },
        { press: () => app.driver.findElement(By.css(`.tb-file[aria-label="HTML"]`)).click(), file: "notes.html" },
        { press: () => app.driver.findElement(By.css(`.tb-file[aria-label="Word"]`)).click(), file: "notes.doc" },
      ];
      for (const { press, file } of cases) {
        writeFileSync(at(file), "old");
        const saves = requestsOf(profile, "save").length;
        const boxes = requestsOf(profile, "message").length;

        // The name is typed without its ending; the question names the file that would be replaced.
        profile.scriptDialogs({ save: [at("notes"), null], message: ["キャンセル"] });
        await press();
        assert.deepEqual(await nextBox(profile, boxes), {
          message: `「${file}」は既にあります。置き換えますか？`,
          title: "確認",
          kind: "warning",
          buttons: ["キャンセル", "置き換え"],
        });
        await waitFor(() => requestsOf(profile, "save").length === saves + 2, {
          message: `the dialog again for ${file}`,
        });
        assert.equal(requestsOf(profile, "save")[saves + 1].defaultPath, at(file));
        await sleep(300);
        assert.equal(readFileSync(at(file), "utf8"), "old", `${file} kept`);

        profile.scriptDialogs({ save: [at("notes")], message: ["置き換え"] });
        await press();
        await waitFor(() => readFileSync(at(file), "utf8") !== "old", { message: `${file} replaced` });
        assert.match(readFileSync(at(file), "utf8"), /new text/);
      }
      assert.equal((await activeTab(app)).tip, at("notes.md"));
    });
  });
});

test("save-as onto a file another tab holds leaves one tab on it; that tab's unsaved text goes only when the user agrees", async () => {
  await withProfile(async (profile) => {
    writeSettingsFile(profile, { autoSave: false });
    const file = join(profile.files, "a.md");
    writeFileSync(file, "disk\n");
    await withApp({ profile, args: [file] }, async (app) => {
      const onFile = async () => (await tabs(app)).filter((t) => t.tip === file);
      await waitForActiveFile(app, file);
      await chord(app, Key.CONTROL, "n");
      await type(app, "second");
      profile.scriptDialogs({ save: [file], message: ["置き換え"] });
      await chord(app, Key.CONTROL, Key.SHIFT, "s");
      await waitFor(() => readFileSync(file, "utf8") === "second", { message: "the save-as" });
      await waitFor(async () => (await tabs(app)).length === 2, { message: "the old tab of a.md to close" });
      assert.deepEqual(await onFile(), [{ title: "a.md", tip: file, dirty: false, active: true }]);
      assert.equal(await editorText(app), "second");

      // The tab on the file has unsaved text: declining keeps everything as it was.
      await placeCaretAtEnd(app);
      await type(app, " edited");
      await chord(app, Key.CONTROL, "n");
      await type(app, "third");
      profile.scriptDialogs({ save: [file], message: ["置き換え", "キャンセル"] });
      await chord(app, Key.CONTROL, Key.SHIFT, "s");
      const question = await nextBox(profile, 2);
      assert.equal(
        question.message,
        "「a.md」は別のタブで開いていて、未保存の変更があります。その変更を破棄して置き換えますか？",
      );
      assert.deepEqual(question.buttons, ["キャンセル", "置き換え"]);
      await sleep(300);
      assert.equal(readFileSync(file, "utf8"), "second");
      assert.equal((await tabs(app)).length, 3);
      assert.deepEqual(await activeTab(app), { title: "無題-3", tip: "無題-3", dirty: true, active: true });

      profile.scriptDialogs({ save: [file], message: ["置き換え", "置き換え"] });
      await chord(app, Key.CONTROL, Key.SHIFT, "s");
      await waitFor(() => readFileSync(file, "utf8") === "third", { message: "the second save-as" });
      await waitFor(async () => (await tabs(app)).length === 2, { message: "the edited tab of a.md to close" });
      assert.deepEqual(await onFile(), [{ title: "a.md", tip: file, dirty: false, active: true }]);
      assert.equal(await editorText(app), "third");
    });
  });
});

test("a file that cannot be opened is reported with the host's text, from the command line, the open dialog and a second launch", async () => {
  await withProfile(async (profile) => {
    const utf16 = join(profile.files, "utf16.md");
    writeFileSync(utf16, Buffer.from("\ufeffhello", "utf16le"));
    const folder = join(profile.files, "folder.md");
    mkdirSync(folder);
    const latin1 = join(profile.files, "latin1.md");
    writeFileSync(latin1, Buffer.from("caf\xe9\n", "latin1"));
    profile.scriptDialogs({ message: ["OK"] });
    await withApp({ profile, args: [utf16] }, async (app) => {
      const reported = (path, box) => {
        const intro = `ファイルを開けませんでした（移動または削除された可能性があります）:\n${path}\n`;
        assert.ok(box.message.startsWith(intro), box.message);
        assert.ok(box.message.length > intro.length, "the host's text follows the path");
        assert.deepEqual({ title: box.title, kind: box.kind }, { title: "エラー", kind: "error" });
        return box.message.slice(intro.length);
      };
      assert.equal(reported(utf16, await nextBox(profile, 0)), "stream did not contain valid UTF-8");

      profile.scriptDialogs({ open: [folder], message: ["OK"] });
      await placeCaretAtEnd(app);
      await chord(app, Key.CONTROL, "o");
      assert.match(reported(folder, await nextBox(profile, 1)), /\(os error 21\)$/);

      profile.scriptDialogs({ message: ["OK"] });
      assert.equal((await app.secondLaunch([latin1])).status, 0);
      assert.equal(reported(latin1, await nextBox(profile, 2)), "stream did not contain valid UTF-8");

      assert.deepEqual(
        (await tabs(app)).map((t) => t.title),
        ["無題-1"],
        "nothing opened",
      );
      assert.equal(await app.exec(`return ${VIEW}.state.doc.lines > 1;`), true, "the welcome text is still there");
    });
  });
});
