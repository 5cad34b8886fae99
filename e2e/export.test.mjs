// The HTML and Word exports of the running program: the save dialog it asks
// for, the files it writes, and the document it leaves as it was.

import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { resetViewZoom, waitFor, sleep, withApp, withProfile } from "./harness.mjs";
import {
  VIEW,
  activeTab,
  editorText,
  placeCaretAtEnd,
  tabs,
  type,
  waitForActiveFile,
  windowTitle,
  writeSettingsFile,
} from "./workspace-helpers.mjs";

async function chooseFromFileMenu(app, menuTitle, entryLabel) {
  await app.driver
    .findElement(By.xpath(`//*[@role="menubar"]//*[@role="menuitem"][starts-with(normalize-space(.), "${menuTitle}")]`))
    .click();
  await app.driver
    .findElement(By.xpath(`//*[@role="menu"]//*[@role="menuitem"][.//*[normalize-space(text())="${entryLabel}"]]`))
    .click();
}

const pressToolbar = (app, label) => app.driver.findElement(By.css(`.tb-file[aria-label="${label}"]`)).click();

const dialogsOf = (profile, kind) =>
  profile
    .dialogLog()
    .filter((d) => d.kind === kind)
    .map((d) => d.request);

async function writtenFile(path) {
  await waitFor(() => existsSync(path) && statSync(path).size > 0, { message: `the file ${path}` });
  return readFileSync(path, "utf8");
}

/** Runs `action` and answers the request of the error box it raised. */
async function errorBoxOf(profile, action) {
  const before = dialogsOf(profile, "message").length;
  await action();
  await waitFor(() => dialogsOf(profile, "message").length > before, { message: "the error box" });
  return dialogsOf(profile, "message").at(-1);
}

/** A new untitled tab holding `text`, put in by one editor transaction as a paste would. */
async function untitledDocument(app, text, newButton = "新規") {
  // The toolbar is drawn before the editor is attached, and new tabs need the editor.
  await waitFor(() => app.exec(`return !!document.querySelector(".editor-pane .cm-content");`), {
    message: "the editor",
  });
  const count = (await tabs(app)).length;
  await pressToolbar(app, newButton);
  await waitFor(async () => (await tabs(app)).length === count + 1, { message: "a new tab" });
  await app.exec(
    `const v = ${VIEW}; v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: arguments[0] } });`,
    text,
  );
  await waitFor(async () => (await activeTab(app)).dirty, { message: "the tab to be marked" });
}

/** The embedded stylesheet as the engine parses it: its rules by selector, and whether any was dropped. */
function parsedStyle(app, page) {
  const css = page.slice(page.indexOf("<style>") + "<style>".length, page.indexOf("</style>"));
  const declared = css.split("{").length - 1;
  return app.exec(
    `const [css, declared] = arguments;
     const sheet = new CSSStyleSheet();
     sheet.replaceSync(css);
     const rules = [...sheet.cssRules];
     const of = (selector) => rules.filter((r) => r.selectorText === selector).map((r) => ({
       color: r.style.color, background: r.style.backgroundColor, fontFamily: r.style.fontFamily,
       fontSize: r.style.fontSize, maxWidth: r.style.maxWidth, overflowX: r.style.overflowX,
     }));
     return { dropped: declared - rules.length, body: of("body"), link: of("body a"), pre: of("body pre, body pre.hljs") };`,
    css,
    declared,
  );
}

const EXPORTED = "# Draft & notes\n\nbody text";

// What the dialog asks before the exported name replaces a file.
const REPLACE_QUESTION = {
  title: "確認",
  message: "「{name}」は既にあります。置き換えますか？",
  cancel: "キャンセル",
  replace: "置き換え",
};

test("HTML export of an edited, unsaved file from the File menu and the toolbar: the named file, a standalone page, the tab left unsaved", async () => {
  await withProfile(async (profile) => {
    writeSettingsFile(profile, { autoSave: false, fontFamily: "Meiryo, sans-serif", fontSize: 18 });
    const file = join(profile.files, "R&D <draft>.md");
    writeFileSync(file, EXPORTED);
    await withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      await placeCaretAtEnd(app);
      await type(app, " typed");
      await waitFor(async () => (await windowTitle(app)) === "●R&D <draft>.md - verdel", {
        message: "the edited title",
      });

      const report = join(profile.files, "report");
      profile.scriptDialogs({ save: [report] });
      await chooseFromFileMenu(app, "ファイル", "HTML で書き出し…（.html）");
      const page = await writtenFile(`${report}.html`);
      assert.deepEqual(dialogsOf(profile, "save"), [
        {
          title: "HTMLで書き出し",
          defaultPath: join(profile.files, "R&D <draft>.html"),
          filters: [{ name: "HTML", extensions: ["html", "htm"] }],
          ending: { add: "html", keep: ["html", "htm"] },
          overwrite: REPLACE_QUESTION,
        },
      ]);

      const lines = page.split("\n");
      assert.deepEqual(lines.slice(0, 6), [
        "<!doctype html>",
        '<html lang="ja">',
        "<head>",
        '<meta charset="utf-8">',
        '<meta name="viewport" content="width=device-width, initial-scale=1">',
        "<title>R&amp;D &lt;draft&gt;</title>",
      ]);
      assert.ok(lines[6].startsWith("<style>body {"), lines[6]);
      const afterStyle = lines.slice(lines.findIndex((l) => l.endsWith("</style>")) + 1);
      assert.deepEqual(afterStyle.slice(0, 2), ["</head>", '<body class="markdown-body">']);
      assert.deepEqual(afterStyle.slice(-2), ["</body>", "</html>"], "nothing follows the closing tag");
      assert.match(page, /<p data-source-line="\d+">body text typed<\/p>/, "the text as the editor holds it");

      // Light colours on white in the chosen font and size, every rule valid CSS.
      const style = await parsedStyle(app, page);
      assert.equal(style.dropped, 0, "no rule was dropped by the parser");
      assert.deepEqual(
        style.body.map((r) => [r.color, r.background, r.fontFamily, r.fontSize, r.maxWidth]),
        [
          ["rgb(26, 26, 26)", "rgb(255, 255, 255)", "Meiryo, sans-serif", "18px", ""],
          ["", "", "", "", "800px"],
        ],
      );
      assert.deepEqual(
        style.link.map((r) => r.color),
        ["rgb(37, 99, 235)"],
      );
      assert.deepEqual(
        style.pre.map((r) => r.overflowX),
        ["auto"],
        "long code lines scroll on screen",
      );

      profile.scriptDialogs({ save: [join(profile.files, "report.HTM")] });
      await pressToolbar(app, "HTML");
      assert.equal(await writtenFile(join(profile.files, "report.HTM")), page);

      profile.scriptDialogs({ save: [null] });
      await pressToolbar(app, "HTML");
      await waitFor(() => dialogsOf(profile, "save").length === 3, { message: "the third dialog" });
      await sleep(300);
      assert.deepEqual(readdirSync(profile.files).sort(), ["R&D <draft>.md", "report.HTM", "report.html"]);
      assert.deepEqual(dialogsOf(profile, "message"), [], "a cancelled export says nothing");

      assert.equal(readFileSync(file, "utf8"), EXPORTED, "the document itself was not written");
      assert.deepEqual(await activeTab(app), { title: "R&D <draft>.md", tip: file, dirty: true, active: true });
      assert.equal(await windowTitle(app), "●R&D <draft>.md - verdel");
      assert.equal(await app.exec(`return localStorage.getItem("recentFiles");`), JSON.stringify([file]));
    });
  });
});

test("Word export of an untitled task list from the toolbar and the File menu: ballot boxes, .doc and .docx names in the open folder", async () => {
  await withProfile(async (profile) => {
    const text = "# 会議メモ\n\n- [x] 議事録\n- [ ] 宿題\n- 連絡";
    // An unsaved untitled tab and a working folder, as a previous run left them.
    mkdirSync(profile.appData, { recursive: true });
    writeFileSync(
      join(profile.appData, "session.json"),
      JSON.stringify({
        v: 1,
        tabs: [{ path: null, dirty: true, text, eol: "lf", bom: false }],
        activeIndex: 0,
        folder: profile.files,
        ts: 0,
      }),
    );
    await withApp({ profile }, async (app) => {
      await waitFor(async () => (await editorText(app)) === text, { message: "the restored tab" });

      const docx = join(profile.files, "report.docx");
      profile.scriptDialogs({ save: [docx] });
      await pressToolbar(app, "Word");
      const word = await writtenFile(docx);
      assert.deepEqual(dialogsOf(profile, "save"), [
        {
          title: "Word 文書で書き出し",
          defaultPath: join(profile.files, "会議メモ.doc"),
          filters: [{ name: "Word 文書", extensions: ["doc"] }],
          ending: { add: "doc", keep: ["doc", "docx"] },
          overwrite: REPLACE_QUESTION,
        },
      ]);

      const lines = word.split("\n");
      assert.deepEqual(lines.slice(0, 7), [
        "<!doctype html>",
        '<html xmlns:o="urn:schemas-microsoft-com:office:office"',
        '      xmlns:w="urn:schemas-microsoft-com:office:word"',
        '      xmlns="http://www.w3.org/TR/REC-html40" lang="ja">',
        "<head>",
        '<meta charset="utf-8">',
        "<title>会議メモ</title>",
      ]);
      assert.doesNotMatch(word, /viewport|<input/);
      assert.match(
        word,
        /<li class="task-list-item enabled" style="list-style:none"><label>☑ \s*議事録<\/label><\/li>\n<li class="task-list-item enabled" style="list-style:none"><label>☐ \s*宿題<\/label><\/li>\n<li>連絡<\/li>/,
      );

      const minutes = join(profile.files, "minutes");
      profile.scriptDialogs({ save: [minutes] });
      await chooseFromFileMenu(app, "ファイル", "Word で書き出し…（.doc）");
      assert.equal(await writtenFile(`${minutes}.doc`), word);

      assert.equal(await editorText(app), text);
      assert.equal((await activeTab(app)).dirty, true);
    });
  });
});

test("a failed export shows the host's error under the export's title and keeps the tab; in English too, the file stays lang=ja", async () => {
  await withProfile(async (profile) => {
    await withApp({ profile }, async (app) => {
      await untitledDocument(app, "# Notes\n\nunsaved text");
      const before = await activeTab(app);
      // Neither a file path nor an open folder: the dialogs start in the host's default folder.
      const missing = join(profile.files, "missing");
      const failures = [
        ["HTML", join(missing, "a.html"), "HTMLで書き出しに失敗"],
        ["Word", join(missing, "a.doc"), "Wordで書き出しに失敗"],
      ];
      for (const [button, target, title] of failures) {
        profile.scriptDialogs({ save: [target], message: ["OK"] });
        assert.deepEqual(await errorBoxOf(profile, () => pressToolbar(app, button)), {
          message: "No such file or directory (os error 2)",
          title,
          kind: "error",
        });
        assert.deepEqual(await activeTab(app), before);
        assert.equal(await editorText(app), "# Notes\n\nunsaved text");
      }
      // A dialog that fails is reported the same way.
      profile.scriptDialogs({ message: ["OK"] });
      const dialogFailure = await errorBoxOf(profile, () => pressToolbar(app, "HTML"));
      assert.match(dialogFailure.message, /save dialog/);
      assert.equal(dialogFailure.title, "HTMLで書き出しに失敗");
      assert.deepEqual(
        dialogsOf(profile, "save")
          .slice(0, 2)
          .map((d) => d.defaultPath),
        [join(profile.documents, "Notes.html"), join(profile.documents, "Notes.doc")],
      );

      await app.exec(`localStorage.setItem("locale", "en"); location.reload();`);
      await waitFor(() => app.exec(`return !!document.querySelector(".tb-file[aria-label='Word']");`), {
        message: "the page in English",
      });
      await resetViewZoom(app);
      await untitledDocument(app, "# Notes\n\nunsaved text", "New");
      profile.scriptDialogs({ save: [join(missing, "b.doc")], message: ["OK"] });
      assert.equal((await errorBoxOf(profile, () => pressToolbar(app, "Word"))).title, "Failed to export Word");
      assert.deepEqual(dialogsOf(profile, "save").at(-1).filters, [{ name: "Word Document", extensions: ["doc"] }]);

      const english = join(profile.files, "english");
      profile.scriptDialogs({ save: [english] });
      await chooseFromFileMenu(app, "File", "Export as HTML… (.html)");
      const page = await writtenFile(`${english}.html`);
      assert.equal(dialogsOf(profile, "save").at(-1).title, "Export as HTML");
      assert.equal(page.split("\n")[1], '<html lang="ja">');
    });
  });
});
