import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, Origin } from "selenium-webdriver";
import { run, waitFor, withApp, withProfile } from "./harness.mjs";
import {
  VIEW,
  chord,
  editorText,
  localItem,
  placeCaret,
  type,
  waitForActiveFile,
  writeSettingsFile,
} from "./workspace-helpers.mjs";

const SOURCE = `window.__verdelEditorView(".source-pane")`;
const sourceText = (app) => app.exec(`return ${SOURCE}.state.doc.toString();`);
const heads = (app) => app.exec(`return [${VIEW}.state.selection.main.head, ${SOURCE}.state.selection.main.head];`);

/**
 * Starts the program in `profile` on a file holding `text`, with `settings`
 * in its settings file, runs `body` with it and quits it.
 */
function withDocumentIn(profile, text, settings, options, body) {
  const file = join(profile.files, "doc.md");
  writeFileSync(file, text);
  writeSettingsFile(profile, { autoSave: false, pageStyle: "flat", ...settings });
  return withApp({ profile, args: [file], ...options }, async (app) => {
    await waitForActiveFile(app, file);
    await waitFor(async () => (await app.exec(`return ${VIEW}.state.doc.length;`)) === text.length, {
      timeout: 30000,
      message: "the document's text",
    });
    return body(app);
  });
}

/** Starts the program on `text` with `settings` in a profile of its own, runs `body` and tidies up. */
function withProgram(text, settings, body) {
  return withProfile((profile) => withDocumentIn(profile, text, settings, {}, (app) => body(app, profile)));
}

async function chooseLayout(app, layout) {
  await app.driver.findElement(By.css(`select.view-select option[value="${layout}"]`)).click();
  await waitFor(
    async () => (await app.exec(`return !!document.querySelector(".source-pane");`)) === (layout === "both"),
    {
      message: `the ${layout} layout`,
    },
  );
}

const focusSource = (app, offset) =>
  app.exec(`const v = ${SOURCE}; v.focus(); v.dispatch({ selection: { anchor: ${offset} } });`);

const undo = (app) => chord(app, Key.CONTROL, "z");

test("in the side-by-side layout typing in either pane shows in the other with its caret; undo keeps to its own pane; a new source pane starts afresh", async () => {
  const doc = "# Title\n\nfirst line\nsecond line\n";
  await withProgram(doc, { defaultLayout: "both" }, async (app) => {
    const headers = await app.exec(
      `return [...document.querySelectorAll(".pane-header")].map((h) => [h.querySelector(".pane-dot").className, h.textContent]);`,
    );
    assert.deepEqual(headers, [
      ["pane-dot src", "ライブ画面"],
      ["pane-dot prev", "ソース"],
    ]);
    await waitFor(async () => (await sourceText(app)) === doc, { message: "the source pane's text" });

    const x = doc.indexOf("first") + 5;
    await focusSource(app, x);
    await type(app, "X");
    const withX = doc.slice(0, x) + "X" + doc.slice(x);
    await waitFor(async () => (await editorText(app)) === withX, { message: "the right pane's typing on the left" });
    assert.deepEqual(await heads(app), [x + 1, x + 1], "both carets after the typed character");

    const y = withX.indexOf("second");
    await placeCaret(app, y);
    await type(app, "Y");
    const withXY = withX.slice(0, y) + "Y" + withX.slice(y);
    await waitFor(async () => (await sourceText(app)) === withXY, { message: "the left pane's typing on the right" });
    assert.deepEqual(await heads(app), [y + 1, y + 1]);

    await undo(app);
    await waitFor(async () => (await sourceText(app)) === withX, { message: "the left pane's undo, mirrored" });
    await undo(app);
    assert.equal(await editorText(app), withX, "the left pane has no history of the right pane's typing");
    await focusSource(app, 0);
    await undo(app);
    await waitFor(async () => (await editorText(app)) === doc, { message: "the right pane's own undo" });

    await app.exec(`document.querySelector(".source-pane .cm-editor").dataset.old = "yes";`);
    await chooseLayout(app, "live");
    await placeCaret(app, 0);
    await type(app, "Z");
    await chooseLayout(app, "both");
    await waitFor(async () => (await sourceText(app)) === "Z" + doc, { message: "the new source pane's text" });
    assert.equal(await app.exec(`return document.querySelector(".source-pane .cm-editor").dataset.old ?? null;`), null);
    await focusSource(app, 1);
    await undo(app);
    assert.equal(await sourceText(app), "Z" + doc, "the new source pane has no history");
  });
});

test("a composition in one pane leaves the other as it was until it ends; then the whole text and selection are copied, outside the history", async () => {
  const doc = "alpha\nbeta\n";
  await withProgram(doc, { defaultLayout: "both" }, async (app) => {
    await waitFor(async () => (await sourceText(app)) === doc, { message: "the source pane's text" });
    await focusSource(app, 5);
    await app.exec(`const v = ${SOURCE};
      v.contentDOM.dispatchEvent(new CompositionEvent("compositionstart", { bubbles: true }));
      v.dispatch({ changes: { from: 5, insert: "日本" }, selection: { anchor: 7 }, userEvent: "input.type" });
      v.dispatch({ changes: { from: 7, insert: "語" }, selection: { anchor: 8 }, userEvent: "input.type" });`);
    const composed = "alpha日本語\nbeta\n";
    assert.equal(await sourceText(app), composed);
    assert.equal(await editorText(app), doc, "the live pane waits while the source pane composes");

    await app.exec(
      `${SOURCE}.contentDOM.dispatchEvent(new CompositionEvent("compositionend", { bubbles: true, data: "日本語" }));`,
    );
    await waitFor(async () => (await editorText(app)) === composed, { message: "the text after the composition" });
    assert.deepEqual(await heads(app), [8, 8]);
    await placeCaret(app, 8);
    await undo(app);
    assert.equal(await editorText(app), composed, "the copy is not in the live pane's history");
  });
});

/** The extra height under each source line that has a spacer, by line number. */
const spacers = (app) =>
  app.exec(`const v = ${SOURCE};
    return Object.fromEntries([...document.querySelectorAll(".source-pane .cm-source-spacer")].map((el) =>
      [v.state.doc.lineAt(v.posAtDOM(el, 0)).number, el.getBoundingClientRect().height]));`);

test("a table drawn as one block gives its last source line all its extra height; a heading line gives its own", async () => {
  const rows = Array.from({ length: 10 }, (_, i) => `| row ${i} | ${i * 7} |`);
  const doc = ["# Heading", "", "para", "", "| name | value |", "| --- | --- |", ...rows, "", "after", ""].join("\n");
  await withProgram(doc, { defaultLayout: "both" }, async (app) => {
    await waitFor(() => app.exec(`return !!document.querySelector(".editor-pane .cm-lp-tablewrap");`), {
      message: "the table",
    });
    const expected = () =>
      app.exec(`const h = ${SOURCE}.defaultLineHeight;
        const heading = document.querySelector(".editor-pane .cm-lp-h1").getBoundingClientRect().height;
        const table = document.querySelector(".editor-pane .cm-lp-tablewrap").getBoundingClientRect().height;
        return { 1: heading - h, 16: table - 12 * h };`);
    await waitFor(async () => Object.keys(await spacers(app)).join() === "1,16", {
      message: "spacers under lines 1 and 16",
    });
    const shown = await spacers(app);
    const wanted = await expected();
    for (const line of [1, 16]) {
      assert.ok(Math.abs(shown[line] - wanted[line]) < 1, `line ${line}: ${shown[line]} against ${wanted[line]}`);
    }
    const tops = await app.exec(`const top = (v, n) => v.coordsAtPos(v.state.doc.line(n).from).top;
      return [top(${VIEW}, 18), top(${SOURCE}, 18)];`);
    assert.ok(Math.abs(tops[0] - tops[1]) <= 2, `"after" stands at ${tops[0]} and ${tops[1]}`);
  });
});

// ---- alignment on a long document ------------------------------------------------------

const svg = (height) =>
  "data:image/svg+xml;base64," +
  Buffer.from(
    `<svg xmlns="http://www.w3.org/2000/svg" width="300" height="${height}"><rect width="300" height="${height}" fill="#68a"/></svg>`,
  ).toString("base64");

/** About 1 MB of headings, long paragraphs, tables, pictures of several heights, lists and code. */
function mixedDocument() {
  const words =
    "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor incididunt ut labore".split(" ");
  const pictures = [40, 120, 260].map(svg);
  const lines = [];
  for (let n = 0; lines.join("\n").length < 1_000_000 - 2000; n++) {
    lines.push(`${"#".repeat(1 + (n % 3))} Section ${n}`, "");
    lines.push(Array.from({ length: 40 + (n % 5) * 30 }, (_, i) => words[(i * 7 + n) % words.length]).join(" "), "");
    if (n % 2 === 0) {
      lines.push("| key | value | note |", "| --- | ---: | --- |");
      for (let r = 0; r < 3 + (n % 6); r++) lines.push(`| k${r} | ${r * n} | note ${r} of ${n} |`);
      lines.push("");
    }
    lines.push(`![picture ${n}](${pictures[n % 3]})`, "");
    lines.push(`- item ${n}`, `- [ ] task ${n}`, "", "```js", `const value${n} = ${n};`, "```", "");
    lines.push(`> quoted ${n}, 引用の行です。`, "");
  }
  return lines.join("\n");
}

/** Records the scroll offset of every scroll event of either pane. */
const installCounters = (app) =>
  app.exec(`window.scrollCounts = { main: [], source: [] };
    ${VIEW}.scrollDOM.addEventListener("scroll", (e) => window.scrollCounts.main.push(e.target.scrollTop));
    ${SOURCE}.scrollDOM.addEventListener("scroll", (e) => window.scrollCounts.source.push(e.target.scrollTop));`);

/** For every block of the live pane that shows, how far its top stands from the top of its line in the source pane. */
const alignment = (app) =>
  app.exec(`const main = ${VIEW}, source = ${SOURCE};
    const box = main.scrollDOM.getBoundingClientRect();
    const gaps = [];
    for (const el of main.contentDOM.children) {
      const r = el.getBoundingClientRect();
      if (r.height === 0 || r.bottom <= box.top || r.top >= box.bottom) continue;
      const line = main.state.doc.lineAt(main.posAtDOM(el, 0));
      if (line.from !== main.posAtDOM(el, 0)) continue;
      const node = source.domAtPos(source.state.doc.line(line.number).from).node;
      const sourceLine = (node.nodeType === Node.TEXT_NODE ? node.parentElement : node).closest(".cm-line");
      gaps.push({ line: line.number, gap: sourceLine ? sourceLine.getBoundingClientRect().top - r.top : null });
    }
    return gaps;`);

// What changes while the panes are still moving: their scroll events and
// heights, and the source pane's spacers.
const counts = (app) =>
  app.exec(`return [window.scrollCounts.main.length, window.scrollCounts.source.length,
    ${VIEW}.contentHeight, ${SOURCE}.contentHeight,
    [...document.querySelectorAll(".cm-source-spacer")].map((s) => s.style.height).join()];`);

/** Waits until neither pane has moved or changed its heights for half a second. */
async function settled(app) {
  let last = JSON.stringify(await counts(app));
  let since = Date.now();
  await waitFor(
    async () => {
      const now = JSON.stringify(await counts(app));
      if (now !== last) {
        last = now;
        since = Date.now();
      }
      return Date.now() - since > 500;
    },
    { timeout: 20000, interval: 100, message: "the panes to come to rest" },
  );
}

let unzoomedLineHeight = 0;

/**
 * Screen pixels per pixel measured inside the zoomed panes: the engine may
 * report positions there either as drawn or before the zoom.
 */
async function screenScale(app) {
  const [zoom, lineHeight] = await app.exec(
    `return [Number(localStorage.getItem("contentZoom") ?? 1), ${SOURCE}.defaultLineHeight];`,
  );
  return (zoom * unzoomedLineHeight) / lineHeight;
}

/** Scrolls `pane` to `fraction` of its height and checks the panes after they came to rest. */
async function scrollAndCheck(app, pane, fraction, what) {
  await settled(app);
  await app.exec(`window.scrollCounts.main.length = window.scrollCounts.source.length = 0;`);
  const target = pane === "main" ? VIEW : SOURCE;
  await app.exec(
    `const s = ${target}.scrollDOM; s.scrollTop = Math.round((s.scrollHeight - s.clientHeight) * ${fraction});`,
  );
  await settled(app);
  const gaps = await alignment(app);
  const shown = gaps.filter((g) => g.gap !== null);
  const tops = () =>
    app.exec(`const top = (v) => v.state.doc.lineAt(v.lineBlockAtHeight(v.scrollDOM.getBoundingClientRect().top - v.documentTop).from).number;
      return { main: top(${VIEW}), source: top(${SOURCE}), moves: window.scrollCounts };`);
  assert.ok(
    shown.length >= 1,
    `${what}: no line to compare: ${JSON.stringify(gaps.slice(0, 3))} ${JSON.stringify(await tops())}`,
  );
  const scale = await screenScale(app);
  const off = shown.filter((g) => Math.abs(g.gap) * scale > 2);
  assert.deepEqual(off, [], `${what}: lines out of step`);
  // Panes that pushed each other back and forth would scroll on and on;
  // here the moved pane and its follower come to rest after a few steps
  // (the follow, then corrections as the lines they land on are measured).
  const moves = await app.exec(`return window.scrollCounts;`);
  for (const [side, offsets] of Object.entries(moves)) {
    assert.ok(offsets.length <= 4, `${what}: ${side} scrolled ${offsets.length} times: ${offsets}`);
  }
}

function randomFractions(count, seed) {
  let x = seed;
  return Array.from({ length: count }, () => {
    x = (x * 1103515245 + 12345) % 2147483648;
    return x / 2147483648;
  });
}

async function setZoom(app, zoom) {
  await app.exec(
    `const steps = Math.round((arguments[0] - Number(localStorage.getItem("contentZoom") ?? 1)) * 10);
    for (let i = 0; i < Math.abs(steps); i++)
      window.dispatchEvent(new WheelEvent("wheel", { deltaY: steps > 0 ? -100 : 100, ctrlKey: true, cancelable: true }));`,
    zoom,
  );
  await waitFor(async () => Number(await localItem(app, "contentZoom")) === zoom, { message: `zoom ${zoom}` });
}

test("on a long mixed document the panes show the same lines side by side wherever either is scrolled, zoomed out and in, after a resize and a divider drag", async () => {
  const doc = mixedDocument();
  await withProgram(doc, { defaultLayout: "both" }, async (app) => {
    await waitFor(async () => (await app.exec(`return ${SOURCE}.state.doc.length;`)) === doc.length, {
      timeout: 30000,
      message: "the source pane's text",
    });
    await installCounters(app);
    unzoomedLineHeight = await app.exec(`return ${SOURCE}.defaultLineHeight;`);
    const fractions = randomFractions(20, 17);
    for (const [i, fraction] of fractions.entries()) {
      await scrollAndCheck(app, i % 2 ? "source" : "main", fraction, `place ${i} (${fraction.toFixed(3)})`);
    }
    for (const zoom of [0.6, 2.5]) {
      await setZoom(app, zoom);
      for (const [i, fraction] of randomFractions(6, zoom * 10).entries()) {
        await scrollAndCheck(app, i % 2 ? "main" : "source", fraction, `zoom ${zoom}, place ${i}`);
      }
    }
    await setZoom(app, 1);
    await app.driver.manage().window().setRect({ width: 1000, height: 700 });
    for (const [i, fraction] of randomFractions(4, 5).entries()) {
      await scrollAndCheck(app, i % 2 ? "main" : "source", fraction, `after the resize, place ${i}`);
    }
    const divider = await app.driver.findElement(By.css(".divider"));
    await app.driver
      .actions()
      .move({ origin: divider })
      .press()
      .move({ origin: Origin.POINTER, x: -150, y: 0 })
      .release()
      .perform();
    for (const [i, fraction] of randomFractions(4, 9).entries()) {
      await scrollAndCheck(app, i % 2 ? "main" : "source", fraction, `after the divider drag, place ${i}`);
    }
  });
});

// ---- divider, text zoom and page styles -------------------------------------------------

test("the divider keeps each pane between a fifth and four fifths of the row", async () => {
  await withProgram("text\n", { defaultLayout: "both" }, async (app) => {
    const share = () =>
      app.exec(`const row = document.querySelector(".split").getBoundingClientRect();
        return Math.round(document.querySelector(".editor-pane").getBoundingClientRect().width / row.width * 100);`);
    assert.equal(await share(), 50);
    const row = await app.exec(`const r = document.querySelector(".split").getBoundingClientRect();
      return { left: r.left, width: r.width, y: Math.round(r.top + r.height / 2) };`);
    for (const [at, expected] of [
      [0.02, 20],
      [0.98, 80],
      [0.4, 40],
    ]) {
      const divider = await app.driver.findElement(By.css(".divider"));
      await app.driver
        .actions()
        .move({ origin: divider })
        .press()
        .move({ x: Math.round(row.left + row.width * at), y: row.y })
        .perform();
      assert.equal(await app.exec(`return document.body.style.cursor;`), "col-resize");
      await app.driver.actions().release().perform();
      const now = await share();
      assert.ok(Math.abs(now - expected) <= 1, `dragged to ${at} of the row: ${now} %`);
    }
    assert.equal(await app.exec(`return document.body.style.cursor;`), "");
  });
});

/** The zoom as labelled, and how much wider than laid out each pane's editor is drawn. */
const zoomShown = (app) =>
  app.exec(`const row = document.querySelector(".split");
    const drawn = [...row.querySelectorAll(".cm-editor")].map((e) => Math.round(e.getBoundingClientRect().width / e.offsetWidth * 100) / 100);
    return { label: document.querySelector(".zoom-value").textContent, zoomed: row.classList.contains("zoomed"), drawn };`);

test("text zoom steps by a tenth within 60 % and 250 %, follows Ctrl with the wheel and is kept for the next start", async () => {
  await withProfile(async (profile) => {
    const text = Array.from({ length: 200 }, (_, i) => `line ${i}`).join("\n");
    await withDocumentIn(profile, text, {}, {}, async (app) => {
      // Wide enough for the whole toolbar on one row.
      await app.driver.manage().window().setRect({ width: 1600, height: 900 });
      const [minus, plus] = await app.driver.findElements(By.css(".zoom-control button"));
      await minus.click();
      await waitFor(async () => (await localItem(app, "contentZoom")) === "0.9", { message: "exactly 0.9" });
      assert.deepEqual(await zoomShown(app), { label: "90%", zoomed: true, drawn: [0.9] });
      for (let i = 0; i < 4; i++) await minus.click();
      await waitFor(async () => (await localItem(app, "contentZoom")) === "0.6", { message: "60 %" });
      await minus.click();
      assert.equal((await zoomShown(app)).label, "60%", "no less than 60 %");
      for (let i = 0; i < 20; i++) await plus.click();
      await waitFor(async () => (await localItem(app, "contentZoom")) === "2.5", { message: "250 %" });
      assert.equal((await zoomShown(app)).label, "250%", "no more than 250 %");
      assert.equal(
        await app.exec(`return document.activeElement.classList.contains("cm-content");`),
        true,
        "the buttons keep the editor's focus",
      );

      // The driver's wheel carries no modifier keys: the wheel is turned through the X server.
      const [x, y] = await app.exec(`const r = ${VIEW}.scrollDOM.getBoundingClientRect();
      return [Math.round(screenX + r.left + r.width / 2), Math.round(screenY + r.top + r.height / 2)];`);
      const xdo = (...args) => run("xdotool", args.map(String));
      await xdo("mousemove", x, y);
      await app.exec(`${VIEW}.scrollDOM.scrollTop = 300;`);
      const scrollTop = await app.exec(`return ${VIEW}.scrollDOM.scrollTop;`);
      await xdo("keydown", "ctrl", "click", 5, "keyup", "ctrl");
      await waitFor(async () => (await localItem(app, "contentZoom")) === "2.4", {
        message: "a wheel turn down with Ctrl",
      });
      await xdo("keydown", "ctrl", "click", 4, "click", 4, "keyup", "ctrl");
      await waitFor(async () => (await localItem(app, "contentZoom")) === "2.5", {
        message: "wheel turns up with Ctrl",
      });
      // A turn of the wheel would scroll by lines; zooming keeps the top line where it was.
      const moved = Math.abs((await app.exec(`return ${VIEW}.scrollDOM.scrollTop;`)) - scrollTop);
      assert.ok(moved <= 3, `the wheel zooms instead of scrolling, moved by ${moved}`);

      await minus.click();
      await waitFor(async () => (await localItem(app, "contentZoom")) === "2.4", { message: "240 %" });
      await app.exec(`localStorage.setItem("zoom", "1.5");`);
    });
    await withDocumentIn(profile, text, {}, { keepViewZoom: true }, async (app) => {
      await waitFor(async () => (await zoomShown(app)).label === "240%", { message: "the zoom after a restart" });
      assert.deepEqual(await zoomShown(app), { label: "240%", zoomed: true, drawn: [2.4] });
      // The web view's own zoom comes from "zoom" at start-up.
      const { width } = await app.driver.manage().window().getRect();
      const zoomedWidth = await app.exec(`return window.innerWidth;`);
      assert.ok(
        Math.abs(zoomedWidth - width / 1.5) <= 2,
        `the web view zoom of 1.5: window ${width}, page ${zoomedWidth}`,
      );
    });
  });
});

/** The sheet: the main pane's content element. */
const sheet = (app) =>
  app.exec(`const pane = document.querySelector(".editor-pane");
    const r = pane.querySelector(".cm-content").getBoundingClientRect();
    return { width: Math.round(r.width), paper: pane.style.getPropertyValue("--paper-w") };`);

test("the paper handle sets the sheet's width, no narrower than 480 px, and the width is kept for the next start", async () => {
  await withProfile(async (profile) => {
    await withDocumentIn(profile, "# Paper\n\ntext\n", { pageStyle: "paper" }, {}, async (app) => {
      assert.deepEqual(await sheet(app), { width: 635, paper: "635px" });
      const handle = await app.driver.findElement(By.css(".paper-resizer"));
      await app.driver
        .actions()
        .move({ origin: handle })
        .press()
        .move({ origin: Origin.POINTER, x: 100, y: 0 })
        .perform();
      const wider = await sheet(app);
      assert.ok(Math.abs(wider.width - 835) <= 2 && wider.paper === `${wider.width}px`, JSON.stringify(wider));
      await app.driver.actions().move({ origin: Origin.POINTER, x: -400, y: 0 }).perform();
      assert.deepEqual(await sheet(app), { width: 480, paper: "480px" });
      await app.driver.actions().release().perform();
      await waitFor(() => JSON.parse(readFileSync(join(profile.appData, "settings.json"), "utf8")).paperWidth === 480, {
        message: "the width in the settings file",
      });
    });
    await withApp({ profile }, async (app) => {
      await waitFor(async () => (await sheet(app)).paper === "480px", { message: "the width after a restart" });
      assert.equal((await sheet(app)).width, 480);
    });
  });
});

test("A4 draws pages of 297 page-mm with bands between them, and the status bar counts the pages", async () => {
  const doc = Array.from({ length: 150 }, (_, i) => `line ${i + 1}`).join("\n");
  await withProgram(doc, { pageStyle: "a4" }, async (app) => {
    const page = ((297 * 96) / 25.4) * 0.8;
    await placeCaret(app, doc.length);
    await waitFor(
      async () => /\//.test(await app.exec(`return document.querySelector(".status-page")?.textContent ?? "";`)),
      {
        message: "the page indicator",
      },
    );
    const total = await app.exec(`return Math.max(1, Math.ceil(${VIEW}.contentHeight / ${page}));`);
    assert.ok(total >= 3, `the document fills ${total} pages`);
    const indicator = await app.exec(`return document.querySelector(".status-page").textContent;`);
    assert.ok(indicator.includes(`${total} / ${total}`) || indicator.includes(`${total}/${total}`), indicator);

    // The colours on screen just above and just below the end of the first page.
    await app.exec(`${VIEW}.scrollDOM.scrollTop = 0;`);
    await app.exec(`const s = ${VIEW}.scrollDOM; const r = ${VIEW}.contentDOM.getBoundingClientRect();
      s.scrollTop = r.top - s.getBoundingClientRect().top + ${page} - 200;`);
    const png = await app.driver.takeScreenshot();
    const colours = await app.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const content = ${VIEW}.contentDOM.getBoundingClientRect();
       const image = new Image();
       image.onload = () => {
         const scale = image.width / window.innerWidth;
         const canvas = document.createElement("canvas");
         canvas.width = image.width; canvas.height = image.height;
         const g = canvas.getContext("2d"); g.drawImage(image, 0, 0);
         const at = (y) => [...g.getImageData(Math.round((content.left + 4) * scale), Math.round(y * scale), 1, 1).data.slice(0, 3)];
         done({ page: at(content.top + ${page} - 4), band: at(content.top + ${page} + 7), next: at(content.top + ${page} + 18) });
       };
       image.src = "data:image/png;base64," + arguments[0];`,
      png,
    );
    assert.deepEqual(colours, { page: [255, 255, 255], band: [211, 215, 221], next: [255, 255, 255] });
  });
});
