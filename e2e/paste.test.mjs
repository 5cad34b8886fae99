// Pastes and drops in the running program with real contents on the X
// clipboard: rich text as Markdown, the assistant clean-up, and images saved
// beside the document or embedded, as the settings say.

import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { By, Key } from "selenium-webdriver";
import { settle, waitFor, withApp, withProfile } from "./harness.mjs";
import {
  VIEW,
  chord,
  editorText,
  placeCaret,
  type,
  waitForActiveFile,
  writeSettingsFile,
} from "./workspace-helpers.mjs";

const FILL = resolve(process.env.VERDEL_CLIPBOARD_FILL ?? "build/verdel_clipboard_fill");

// A 1×1 PNG, and the same kind of picture as a bitmap without a web type.
const PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==",
  "base64",
);
const PPM = Buffer.concat([Buffer.from("P6\n2 1\n255\n"), Buffer.from([255, 0, 0, 0, 0, 255])]);
const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

let fills = 0;

/** Puts `flavours` ({type: text or bytes}) on the clipboard; resolves once they are there. */
async function fillClipboard(app, flavours) {
  const dir = join(app.profile.root, `clip-${++fills}`);
  mkdirSync(dir);
  const args = Object.entries(flavours).map(([type, content], i) => {
    const file = join(dir, String(i));
    writeFileSync(file, content);
    return `${type}=${file}`;
  });
  const owner = spawn(FILL, args, { env: process.env, stdio: ["ignore", "pipe", "inherit"] });
  await /** @type {Promise<void>} */ (
    new Promise((ready, fail) => {
      owner.stdout.on("data", (d) => String(d).includes("ready") && ready());
      owner.once("exit", (code) => fail(new Error(`the clipboard owner ended (${code})`)));
    })
  );
  clipboardOwners.push(owner);
}

async function paste(app, flavours) {
  await fillClipboard(app, flavours);
  await app.exec(`${VIEW}.focus();`);
  await chord(app, Key.CONTROL, "v");
}

async function setDoc(app, text, selection = { anchor: text.length }) {
  await app.exec(
    `const v = ${VIEW}; v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: arguments[0] }, selection: arguments[1] }); v.focus();`,
    text,
    selection,
  );
}

const settlesTo = (app, expected, message) =>
  waitFor(async () => (await editorText(app)) === expected, {
    message: `${message}: ${JSON.stringify(expected)}`,
  }).catch(async () => assert.equal(await editorText(app), expected, message));

/** Clicks an entry of the Settings menu by its label. */
async function chooseSetting(app, label) {
  await app.driver.findElement(By.xpath(`//div[contains(@class,"menubar-title") and starts-with(., "設定")]`)).click();
  await app.driver
    .findElement(
      By.xpath(`//div[contains(@class,"menu-row")][span[@class="menu-label" and text()=${JSON.stringify(label)}]]`),
    )
    .click();
}

const menu = {
  cleanAi: "AI整形：貼り付け時にゴミを除去",
  asFile: "画像をファイルとして保存",
  embed: "画像を埋め込む（Base64）",
  subfolder: "画像の保存先: サブフォルダ（note/img-1.png）",
  sameFolder: "画像の保存先: 同じフォルダ（note-1.png）",
};

/** The clipboard owners started for the program that runs now; they end before it does. */
const clipboardOwners = [];

/** Starts the program, on the file `file` makes in the profile if given, runs `body` and tidies up. */
function withClipboardApp(file, body) {
  return withProfile((profile) => {
    writeSettingsFile(profile, { autoSave: false });
    return withApp({ profile, args: file ? [file(profile)] : [] }, (app) =>
      settle(
        () => body(app),
        () => {
          for (const owner of clipboardOwners.splice(0)) owner.kill();
        },
      ),
    );
  });
}

test("rich text pastes as Markdown unless its plain text is Markdown already; the clean-up follows its setting", async () => {
  await withClipboardApp(null, async (app) => {
    await placeCaret(app, 0);
    await setDoc(app, "");
    await paste(app, {
      "text/html": `<meta charset="utf-8"><p>A <b>bold</b> word and <a href="https://example.com/x">a link</a>.</p>`,
      "text/plain": "A bold word and a link.",
    });
    await settlesTo(app, "A **bold** word and [a link](https://example.com/x).", "the converted paragraph");

    await setDoc(app, "");
    await paste(app, { "text/html": "<h2>Title</h2><p>body</p>", "text/plain": "## Title\n\nbody" });
    await settlesTo(app, "## Title\n\nbody", "the plain text of a Markdown copy");

    // Clean-up off: plain text goes in as it is.
    await setDoc(app, "");
    const reply = "以下が要約です：\n- a【2】  \n- b \n";
    await paste(app, { "text/plain": reply });
    await settlesTo(app, reply, "the reply unchanged");

    await chooseSetting(app, menu.cleanAi);
    await setDoc(app, "");
    await paste(app, { "text/plain": reply });
    await settlesTo(app, "- a  \n- b\n", "the cleaned reply");
    await setDoc(app, "x ");
    await paste(app, {
      "text/html": "<p>Here is the list:</p><ul><li><i>b</i></li></ul>",
      "text/plain": "Here is the list:\nb",
    });
    await settlesTo(app, "x -   *b*\n", "the cleaned conversion");

    // A web address pasted onto a selection still becomes a link.
    await setDoc(app, "see site", { anchor: 4, head: 8 });
    await paste(app, { "text/plain": "https://example.com/a" });
    await settlesTo(app, "see [site](https://example.com/a)", "the linked selection");
  });
});

test("pasted images are saved beside the document or embedded, as the image settings say; a failed save changes nothing", async () => {
  let notes;
  const noteFile = (profile) => {
    notes = join(profile.files, "notes");
    mkdirSync(notes);
    writeFileSync(join(notes, "note.md"), "");
    return join(notes, "note.md");
  };
  await withClipboardApp(noteFile, async (app) => {
    await waitForActiveFile(app, join(notes, "note.md"));
    await placeCaret(app, 0);
    await paste(app, { "image/png": PNG });
    await settlesTo(app, "![](note/img-1.png)", "the first link");
    assert.deepEqual(readFileSync(join(notes, "note", "img-1.png")), PNG);
    await paste(app, { "image/png": PNG });
    await settlesTo(app, "![](note/img-1.png)![](note/img-2.png)", "the second link");

    await chooseSetting(app, menu.sameFolder);
    await setDoc(app, "");
    await paste(app, { "image/png": PNG });
    await settlesTo(app, "![](note-1.png)", "the link in the same folder");
    assert.deepEqual(readFileSync(join(notes, "note-1.png")), PNG);

    // A bitmap without a web type is stored as PNG.
    await setDoc(app, "");
    await paste(app, { "image/x-portable-pixmap": PPM });
    await settlesTo(app, "![](note-2.png)", "the converted bitmap's link");
    assert.deepEqual(readFileSync(join(notes, "note-2.png")).subarray(0, 8), PNG_SIGNATURE);

    await chooseSetting(app, menu.embed);
    await setDoc(app, "");
    await paste(app, { "image/png": PNG });
    await settlesTo(app, `![](data:image/png;base64,${PNG.toString("base64")})`, "the embedded image");
    assert.deepEqual(readdirSync(notes).sort(), ["note", "note-1.png", "note-2.png", "note.md"]);

    // The folder the image would go in cannot be made: a file has its name.
    await chooseSetting(app, menu.asFile);
    await chooseSetting(app, menu.subfolder);
    writeFileSync(join(notes, "other.md"), "");
    writeFileSync(join(notes, "other"), "in the way");
    await app.secondLaunch([join(notes, "other.md")]);
    await waitForActiveFile(app, join(notes, "other.md"));
    app.profile.scriptDialogs({ message: ["Ok"] });
    await setDoc(app, "kept");
    await paste(app, { "image/png": PNG });
    await waitFor(() => app.profile.dialogLog().length === 1, { message: "the error box" });
    const [box] = app.profile.dialogLog();
    assert.equal(box.kind, "message");
    assert.equal(box.request.title, "エラー");
    assert.equal(box.request.kind, "error");
    assert.match(box.request.message, /^.+ \(os error \d+\)$/);
    assert.equal(await editorText(app), "kept");
    assert.equal(existsSync(join(notes, "other-1.png")), false);
  });
});

test("an image pasted or dropped into an untitled document is embedded; a drop puts it where it lands; other files are the editor's", async () => {
  await withClipboardApp(null, async (app) => {
    await placeCaret(app, 0);
    await setDoc(app, "");
    await paste(app, { "image/png": PNG });
    const embedded = `![](data:image/png;base64,${PNG.toString("base64")})`;
    await settlesTo(app, embedded, "the pasted image");

    // A file manager's drop carries the file's address.
    const picture = join(app.profile.files, "a picture.png");
    writeFileSync(picture, PNG);
    await setDoc(app, "first line\nsecond line");
    const drop = (dataTransferSetup, at) =>
      app.exec(
        `const v = ${VIEW}; const box = v.coordsAtPos(arguments[0]);
         const dt = new DataTransfer(); ${dataTransferSetup}
         const at = { dataTransfer: dt, clientX: box.left + 1, clientY: (box.top + box.bottom) / 2, bubbles: true, cancelable: true };
         // The drop is accepted only when the drag over the text was.
         const over = new DragEvent("dragover", at);
         v.contentDOM.dispatchEvent(over);
         if (over.defaultPrevented) v.contentDOM.dispatchEvent(new DragEvent("drop", at));`,
        at,
        picture,
      );
    await drop(
      `dt.setData("text/uri-list", "file://" + arguments[1].split("/").map(encodeURIComponent).join("/"));`,
      6,
    );
    await settlesTo(app, `first ${embedded}line\nsecond line`, "the dropped file at its point");

    // A picture the engine hands over as a file of its own.
    await setDoc(app, "ab");
    await drop(
      `dt.items.add(new File([Uint8Array.from(atob(${JSON.stringify(PNG.toString("base64"))}), (c) => c.charCodeAt(0))], "x.png", { type: "image/png" }));`,
      1,
    );
    await settlesTo(app, `a${embedded}b`, "the dropped picture at its point");

    // Files on the clipboard are the editor's, even beside a picture.
    const notes = join(app.profile.files, "notes.txt");
    writeFileSync(notes, "text inside");
    await setDoc(app, "before");
    await paste(app, { "text/uri-list": `file://${notes}\r\n`, "image/png": PNG });
    await paste(app, { "text/plain": " after" });
    await settlesTo(app, "before after", "the text pasted after the files");
  });
});

test("a 5 MB page converts away from the editor: a marker shows where it goes while typing goes on", async () => {
  const section = (n) =>
    `<h2 style="color: rgb(0, 0, 0); font-size: 16px;">Section ${n}</h2>` +
    `<p style="color: rgb(0, 0, 0); font-size: 16px;">Paragraph ${n} with <b>bold</b> and <a href="https://example.com/${n}">a link</a>.</p>` +
    `<ul><li>item ${n}</li></ul><pre><code class="language-js">f(${n});\n</code></pre>`;
  const parts = ['<meta charset="utf-8">'];
  for (let n = 1, size = 0; size < 5 * 1024 * 1024; n++) size += parts[parts.push(section(n)) - 1].length;
  await withClipboardApp(null, async (app) => {
    await placeCaret(app, 0);
    await setDoc(app, "start: ");
    const html = parts.join("");
    await paste(app, { "text/html": html, "text/plain": html.replace(/<[^>]+>/g, " ") });
    await waitFor(() => app.exec(`return !!document.querySelector(".cm-paste-converting");`), {
      timeout: 30000,
      message: "the conversion marker",
    });
    await type(app, "typed while converting");
    assert.equal(await editorText(app), "start: typed while converting");
    assert.equal(await app.exec(`return !!document.querySelector(".cm-paste-converting");`), true, "still converting");

    const converted = await waitFor(
      async () => {
        const text = await editorText(app);
        return text.length > 1000 && text;
      },
      { timeout: 120000, message: "the converted paste" },
    );
    assert.ok(
      converted.startsWith(
        "start: ## Section 1\n\nParagraph 1 with **bold** and [a link](https://example.com/1).\n\n-   item 1\n\n```js\nf(1);\n```",
      ),
    );
    assert.ok(converted.endsWith("```typed while converting"), converted.slice(-80));
    assert.equal(await app.exec(`return !!document.querySelector(".cm-paste-converting");`), false);
  });
});
