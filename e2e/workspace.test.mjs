import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { Key } from "selenium-webdriver";
import { waitFor, sleep, run, withApp, withProfile } from "./harness.mjs";
import {
  VIEW,
  activeTab,
  caret,
  chord,
  editorText,
  localItem,
  placeCaret,
  placeCaretAtEnd,
  tabs,
  type,
  waitForActiveFile,
  windowTitle,
} from "./workspace-helpers.mjs";

test("a file from the command line opens; typing marks it and writes it 1.2 s later with its mark and line ends", async () => {
  await withProfile(async (profile) => {
    const file = join(profile.files, "notes.md");
    const original = "\ufeff# Notes\r\nfirst line\r\n";
    writeFileSync(file, original);
    await withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      assert.equal(await editorText(app), "# Notes\nfirst line\n");
      await waitFor(async () => (await windowTitle(app)) === "notes.md - verdel", { message: "the clean title" });

      await placeCaret(app, "# Notes\nfirst line".length);
      await type(app, " more");
      const typedAt = Date.now();
      assert.equal((await activeTab(app)).dirty, true);
      await waitFor(async () => (await windowTitle(app)) === "●notes.md - verdel", { message: "the edited title" });

      await sleep(Math.max(0, 700 - (Date.now() - typedAt)));
      assert.equal(readFileSync(file, "utf8"), original, "not written before the pause is over");
      await waitFor(() => readFileSync(file, "utf8") !== original, { message: "the auto-save" });
      const elapsed = Date.now() - typedAt;
      assert.ok(elapsed >= 1100 && elapsed < 3000, `written after ${elapsed} ms`);
      assert.deepEqual(readFileSync(file), Buffer.from("\ufeff# Notes\r\nfirst line more\r\n", "utf8"));
      await waitFor(async () => (await activeTab(app)).dirty === false, { message: "the tab to be clean" });
      await waitFor(async () => (await windowTitle(app)) === "notes.md - verdel", { message: "the clean title again" });
      assert.deepEqual(JSON.parse(await localItem(app, "recentFiles")), [file]);
    });
  });
});

test("an untitled tab never auto-saves, and the title reads ●無題 once it is edited", async () => {
  await withApp({}, async (app) => {
    await waitFor(async () => (await windowTitle(app)) === "無題 - verdel", { message: "the start-up title" });
    await placeCaretAtEnd(app);
    await type(app, "x");
    await waitFor(async () => (await windowTitle(app)) === "●無題 - verdel", { message: "the edited title" });
    await sleep(1600);
    assert.deepEqual(app.profile.dialogLog(), [], "no save dialog was asked for");
    assert.equal((await activeTab(app)).dirty, true);
  });
});

test("save-as of an untitled document proposes the name from its heading; a cancelled dialog changes nothing", async () => {
  await withProfile(async (profile) => {
    await withApp({ profile }, async (app) => {
      await chord(app, Key.CONTROL, "n");
      await waitFor(async () => (await tabs(app)).length === 2, { message: "a new tab" });
      await type(app, "## Q1: Plan/Report");
      await type(app, Key.ENTER);
      await type(app, "body");

      profile.scriptDialogs({ save: [null] });
      await chord(app, Key.CONTROL, "s");
      await waitFor(() => profile.dialogLog().length === 1, { message: "the save dialog" });
      const [asked] = profile.dialogLog();
      assert.equal(asked.kind, "save");
      assert.equal(asked.request.title, "名前を付けて保存");
      assert.equal(asked.request.defaultPath, join(profile.documents, "Q1 PlanReport.md"));
      assert.deepEqual(asked.request.filters, [{ name: "Markdown", extensions: ["md", "markdown"] }]);
      await sleep(300);
      assert.deepEqual(await activeTab(app), { title: "無題-2", tip: "無題-2", dirty: true, active: true });

      const chosen = join(profile.files, "report");
      profile.scriptDialogs({ save: [chosen] });
      await chord(app, Key.CONTROL, Key.SHIFT, "s");
      await waitForActiveFile(app, `${chosen}.md`);
      assert.equal(readFileSync(`${chosen}.md`, "utf8"), "## Q1: Plan/Report\nbody");
      assert.deepEqual(await activeTab(app), { title: "report.md", tip: `${chosen}.md`, dirty: false, active: true });
      assert.deepEqual(JSON.parse(await localItem(app, "recentFiles")), [`${chosen}.md`]);

      // Next time the dialog proposes the file's own name in its own folder.
      profile.scriptDialogs({ save: [null] });
      await chord(app, Key.CONTROL, Key.SHIFT, "s");
      await waitFor(() => profile.dialogLog().length === 3, { message: "the third dialog" });
      assert.equal(profile.dialogLog()[2].request.defaultPath, `${chosen}.md`);
    });
  });
});

test("a failed save-as shows the host's error and keeps the tab as it was", async () => {
  await withProfile(async (profile) => {
    await withApp({ profile }, async (app) => {
      await placeCaretAtEnd(app);
      await type(app, "x");
      profile.scriptDialogs({ save: [join(profile.files, "missing", "a.md")], message: ["OK"] });
      await chord(app, Key.CONTROL, Key.SHIFT, "s");
      await waitFor(() => profile.dialogLog().some((d) => d.kind === "message"), { message: "the error box" });
      const box = profile.dialogLog().find((d) => d.kind === "message").request;
      assert.equal(box.message, "No such file or directory (os error 2)");
      assert.equal(box.title, "名前を付けて保存に失敗");
      assert.equal(box.kind, "error");
      assert.deepEqual(await activeTab(app), { title: "無題-1", tip: "無題-1", dirty: true, active: true });
    });
  });
});

test("a second launch opens its file in a new tab, or activates the tab that holds it with its edits", async () => {
  await withProfile(async (profile) => {
    const file = join(profile.files, "handed.md");
    writeFileSync(file, "from disk\n");
    await withApp({ profile }, async (app) => {
      assert.equal((await app.secondLaunch([file])).status, 0);
      await waitForActiveFile(app, file);
      assert.equal((await tabs(app)).length, 2);
      await placeCaretAtEnd(app);
      await type(app, "edited");
      await chord(app, Key.CONTROL, "n");
      await waitFor(async () => (await tabs(app)).length === 3, { message: "a third tab" });

      assert.equal((await app.secondLaunch([file])).status, 0);
      await waitForActiveFile(app, file);
      assert.equal((await tabs(app)).length, 3, "no tab was added");
      assert.equal(await editorText(app), "from disk\nedited", "the open tab keeps its unsaved text");
    });
  });
});

test("Ctrl+Tab and Ctrl+Shift+Tab cycle through the tabs, wrapping; Ctrl+W closes, asking only about unsaved text", async () => {
  await withApp({}, async (app) => {
    const active = async () => (await tabs(app)).findIndex((t) => t.active);
    await placeCaretAtEnd(app);
    await chord(app, Key.CONTROL, Key.TAB);
    assert.equal((await tabs(app)).length, 1);
    assert.equal(await active(), 0);

    await chord(app, Key.CONTROL, "n");
    await chord(app, Key.CONTROL, Key.SHIFT, "n");
    await waitFor(async () => (await tabs(app)).length === 3, { message: "three tabs" });
    assert.equal(await active(), 2);
    await chord(app, Key.CONTROL, Key.TAB);
    assert.equal(await active(), 0);
    await chord(app, Key.CONTROL, Key.SHIFT, Key.TAB);
    assert.equal(await active(), 2);
    await chord(app, Key.CONTROL, Key.SHIFT, Key.TAB);
    assert.equal(await active(), 1);
    await type(app, "dropped");

    app.profile.scriptDialogs({ message: ["保存しない"] });
    await chord(app, Key.CONTROL, "w");
    await waitFor(async () => (await tabs(app)).length === 2, { message: "the edited tab to close" });
    assert.deepEqual(
      (await tabs(app)).map((t) => [t.title, t.active]),
      [
        ["無題-1", false],
        ["無題-3", true],
      ],
    );
    assert.equal(app.profile.dialogLog().length, 1, "one question, about the edited tab");
    await chord(app, Key.CONTROL, "w");
    await chord(app, Key.CONTROL, "w");
    assert.deepEqual(await tabs(app), [{ title: "無題-4", tip: "無題-4", dirty: false, active: true }]);
    assert.equal(await editorText(app), "");
  });
});

test("the go-to-line dialog keeps the line within the document", async () => {
  await withProfile(async (profile) => {
    const file = join(profile.files, "long.md");
    writeFileSync(file, Array.from({ length: 120 }, (_, i) => `line ${i + 1}`).join("\n"));
    await withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      await placeCaret(app, 20);
      const goTo = async (text) => {
        await chord(app, Key.CONTROL, "g");
        await waitFor(() => app.exec(`return document.activeElement?.classList.contains("goto-field");`), {
          message: "the go-to-line field",
        });
        await type(app, text + Key.ENTER);
        await waitFor(async () => !(await app.exec(`return !!document.querySelector(".goto-field");`)), {
          message: "the dialog to close",
        });
        return caret(app);
      };
      for (const [text, line] of [
        ["500", 120],
        ["57", 57],
        ["0", 1],
        ["-3", 1],
      ]) {
        const at = await goTo(text);
        assert.deepEqual([at.line, at.empty], [line, true], `"${text}"`);
        const atLineStart = await app.exec(`const v = ${VIEW};
        return v.state.doc.line(${line}).from === v.state.selection.main.head && v.hasFocus;`);
        assert.equal(atLineStart, true, `"${text}" puts the focused caret at the start of line ${line}`);
      }
      await goTo("57");
      const before = await caret(app);
      assert.deepEqual(await goTo(""), before, "an empty field moves nothing");
    });
  });
});

test("text typed while an auto-save is being written is kept and leaves the tab dirty until it is written too", async () => {
  await withProfile(async (profile) => {
    const file = join(profile.files, "safe.md");
    writeFileSync(file, "start\n");
    await withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      // Hold every file write for a second on its way to the host, so typing can happen during it.
      // The page keeps the handler object, else the engine may collect it and hand out a fresh one.
      await app.exec(`
      // Held, so that the engine does not collect the wrapper and hand out a new one without the hold.
      const handler = (window.__invokeHandler = window.webkit.messageHandlers.invoke);
      const post = handler.postMessage.bind(handler);
      // Held, so the engine keeps this wrapper (and the override on it) instead of collecting it.
      window.__invokeHandler = handler;
      window.__writes = [];
      handler.postMessage = (request) => {
        if (request.name !== "write_text_file") return post(request);
        window.__writes.push("started");
        return new Promise((resolve) => setTimeout(resolve, 1000)).then(() => post(request))
          .finally(() => window.__writes.push("done"));
      };`);
      await placeCaretAtEnd(app);
      await type(app, "A");
      await waitFor(() => app.exec(`return window.__writes.length === 1;`), { message: "the first write to start" });
      await type(app, "B");
      await waitFor(() => app.exec(`return window.__writes.length === 2;`), { message: "the first write to end" });
      assert.equal(readFileSync(file, "utf8"), "start\nA");
      assert.equal((await activeTab(app)).dirty, true, "the tab still has unwritten text");
      await waitFor(() => readFileSync(file, "utf8") === "start\nAB", { timeout: 5000, message: "the second write" });
      await waitFor(async () => (await activeTab(app)).dirty === false, { message: "the tab to be clean" });
      assert.equal(await editorText(app), "start\nAB");
    });
  });
});

test("Ctrl+P prints the document as it stands, while Ctrl+Shift+P stays with the editor", async () => {
  await withProfile(async (profile) => {
    const pdf = join(profile.files, "out.pdf");
    await withApp({ profile }, async (app) => {
      await chord(app, Key.CONTROL, "n");
      await waitFor(async () => (await tabs(app)).length === 2, { message: "a new tab" });
      await type(app, "# Printed heading");
      await type(app, Key.ENTER);
      await chord(app, Key.CONTROL, Key.SHIFT, "p");
      assert.match(await editorText(app), /^# Printed heading\n!\[.*\]\(.*\)/, "the image template went in");
      assert.deepEqual(profile.dialogLog(), [], "no print dialog");

      profile.scriptDialogs({ print: [pdf] });
      await chord(app, Key.CONTROL, "p");
      await waitFor(() => existsSync(pdf) && statSync(pdf).size > 0, { message: "the printed file" });
      await waitFor(async () => !(await app.exec(`return !!document.querySelector(".print-root");`)), {
        message: "the print root to go",
      });
      await waitFor(async () => (await run("pdftotext", [pdf, "-"])).stdout.includes("Printed heading"), {
        message: "the heading on paper",
      });
      const printed = (await run("pdftotext", [pdf, "-"])).stdout;
      assert.doesNotMatch(printed, /verdel|100%/, "the window itself is not printed");
    });
  });
});
