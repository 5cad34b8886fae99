import { test } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { waitFor, withApp, withProfile } from "./harness.mjs";
import { Key } from "selenium-webdriver";
import { VIEW, chord, placeCaret, waitForActiveFile, writeSettingsFile } from "./workspace-helpers.mjs";

test("a large file shows its read's progress in the status bar until its tab shows it", async () => {
  await withApp({}, async (app) => {
    const line = "A line of the large file, long enough to make it large quickly. 大きなファイル\n";
    const text = line.repeat(Math.ceil((40 << 20) / Buffer.byteLength(line)));
    const file = join(app.profile.files, "large.md");
    writeFileSync(file, text);
    // Every text the progress cell shows, as it is drawn.
    await app.exec(`window.__progress = [];
      new MutationObserver(() => {
        const cell = document.querySelector(".status-opening");
        const last = window.__progress[window.__progress.length - 1];
        if (cell && cell.textContent !== last) window.__progress.push(cell.textContent);
      }).observe(document.querySelector(".status-bar"), { subtree: true, childList: true, characterData: true });`);
    assert.equal((await app.secondLaunch([file])).status, 0);
    await waitFor(async () => (await app.exec(`return ${VIEW}.state.doc.length;`)) === text.length, {
      timeout: 120000,
      message: "the whole text in the editor",
    });
    const shown = await app.exec(`return window.__progress;`);
    const percents = shown.map((cell) => {
      const match = /^large\.md を開いています… (\d+)%$/.exec(cell);
      assert.ok(match, `progress text: ${cell}`);
      return Number(match[1]);
    });
    assert.ok(
      percents.some((p) => p < 100),
      `a part of the read was shown: ${shown}`,
    );
    assert.deepEqual(
      percents,
      [...percents].sort((a, b) => a - b),
      "the progress only grows",
    );
    assert.equal(await app.exec(`return document.querySelector(".status-opening");`), null, "the cell goes");
    // The words are counted after the text is shown, and then shown.
    const counts = await app.exec(
      `const format = new Intl.NumberFormat(); return Array.from(arguments, (n) => format.format(n)).join(" ");`,
      text.length,
      text.trim().split(/\s+/).length,
    );
    const [chars, words] = counts.split(" ");
    await waitFor(
      async () =>
        (await app.exec(`return document.querySelector(".status-count").textContent;`)) ===
        `${chars} 文字 · ${words} 語`,
      { timeout: 60000, message: `the count ${counts}` },
    );

    // A small file opens without it.
    const small = join(app.profile.files, "small.md");
    writeFileSync(small, "small");
    await app.exec(`window.__progress = [];`);
    assert.equal((await app.secondLaunch([small])).status, 0);
    await waitForActiveFile(app, small);
    assert.deepEqual(await app.exec(`return window.__progress;`), []);
  });
});

test("a file of one 20 MB line opens as unwrapped plain text with a notice, and the window keeps answering", async () => {
  await withApp({}, async (app) => {
    const huge = join(app.profile.files, "one-line.md");
    const text = "word **bold** [link](https://example.com) ".repeat(Math.ceil((20 << 20) / 42));
    writeFileSync(huge, text);
    // A long line of embedded image data is drawn as a pill: it stays in the live view.
    const picture = join(app.profile.files, "picture.md");
    writeFileSync(picture, `# Picture\n\n![p](data:image/png;base64,${"A".repeat(200000)})\n`);

    const shownAs = () =>
      app.exec(`const view = ${VIEW};
        return {
          header: document.querySelector(".editor-pane .pane-header").textContent,
          wrapped: view.contentDOM.classList.contains("cm-lineWrapping"),
          notice: document.querySelector(".long-line-bar")?.textContent ?? null,
          syntaxBar: document.querySelector(".syntax-bar") !== null,
        };`);
    assert.equal((await app.secondLaunch([picture])).status, 0);
    await waitForActiveFile(app, picture);
    assert.deepEqual(await shownAs(), { header: "ライブ画面", wrapped: true, notice: null, syntaxBar: true });

    assert.equal((await app.secondLaunch([huge])).status, 0);
    await waitFor(async () => (await app.exec(`return ${VIEW}.state.doc.length;`)) === text.length, {
      timeout: 120000,
      message: "the long line in the editor",
    });
    assert.deepEqual(await shownAs(), {
      header: "ソース",
      wrapped: false,
      notice:
        "この文書にはとても長い行があるため、ライブビュー・折り返し・Markdown の色分けを使わずにテキストとして表示しています。",
      // The syntax bar belongs to the live view: it would hold the whole line.
      syntaxBar: false,
    });

    // Typing, switching tabs and the menus answer.
    await app.exec(`${VIEW}.focus(); ${VIEW}.dispatch({ selection: { anchor: 5 } });`);
    await app.driver.actions().sendKeys("Z").perform();
    await waitFor(async () => (await app.exec(`return ${VIEW}.state.doc.sliceString(0, 8);`)) === "word Z**", {
      timeout: 30000,
      message: "the typed key",
    });
    // The counts follow keys typed into the line: a space splits a word in two.
    const repeats = text.length / 42;
    const count = (chars, words) =>
      app.exec(
        `const f = new Intl.NumberFormat(); return f.format(arguments[0]) + " 文字 · " + f.format(arguments[1]) + " 語";`,
        chars,
        words,
      );
    const shownCount = () => app.exec(`return document.querySelector(".status-count").textContent;`);
    await waitFor(async () => (await shownCount()) === (await count(text.length + 1, 3 * repeats)), {
      timeout: 30000,
      message: "the counts after the key",
    });
    await app.driver.actions().sendKeys(" ").perform();
    await waitFor(async () => (await shownCount()) === (await count(text.length + 2, 3 * repeats + 1)), {
      timeout: 30000,
      message: "the counts after the space",
    });
    await app.driver.findElement({ css: ".tab:not(.active)" }).click();
    await waitFor(async () => (await shownAs()).notice === null, { timeout: 30000, message: "the other tab" });
    assert.deepEqual(await shownAs(), { header: "ライブ画面", wrapped: true, notice: null, syntaxBar: true });
  });
});

test("Ctrl+End far down a 10 MB document draws its last screen as the live view, with no raw marks on any frame and its table within two", async () => {
  await withApp({}, async (app) => {
    const section = (i) =>
      `## Part ${i}\n\nSome **bold** text and a [link](https://example.com/${i}) in a paragraph.\n\n- item\n\n`;
    const table = "| Col | Val |\n|---|---|\n| x | 1 |\n\nlast words\n";
    const text = Array.from({ length: 120000 }, (_, i) => section(i)).join("") + table;
    const file = join(app.profile.files, "long.md");
    writeFileSync(file, text);
    assert.equal((await app.secondLaunch([file])).status, 0);
    await waitFor(async () => (await app.exec(`return ${VIEW}.state.doc.length;`)) === text.length, {
      timeout: 120000,
      message: "the whole text in the editor",
    });
    // From the frame in which the caret stands at the end: every visible line
    // showing a heading's "## ", "**" or "](" as text.
    await app.exec(`const view = ${VIEW};
      view.focus();
      window.__rawSeen = [];
      window.__rawTable = [];
      window.__framesAtEnd = 0;
      const watch = () => {
        if (view.state.selection.main.head === view.state.doc.length) {
          window.__framesAtEnd++;
          const box = view.scrollDOM.getBoundingClientRect();
          for (const line of view.contentDOM.querySelectorAll(".cm-line")) {
            const r = line.getBoundingClientRect();
            if (r.bottom > box.top && r.top < box.bottom && /^#{1,6} |\\*\\*\\S|\\]\\(/.test(line.textContent))
              window.__rawSeen.push(line.textContent);
            if (r.bottom > box.top && r.top < box.bottom && /^\\|.*\\|$/.test(line.textContent))
              window.__rawTable.push(window.__framesAtEnd);
          }
        }
        if (window.__framesAtEnd < 30) requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);`);
    await chord(app, Key.CONTROL, Key.END);
    await waitFor(async () => (await app.exec(`return window.__framesAtEnd;`)) >= 30, {
      timeout: 60000,
      message: "30 frames at the end",
    });
    assert.deepEqual(await app.exec(`return window.__rawSeen.slice(0, 5);`), []);
    assert.deepEqual(await app.exec(`return window.__rawTable.filter((frame) => frame > 2);`), []);
    assert.ok(await app.exec(`return !!${VIEW}.contentDOM.querySelector(".cm-lp-tablewrap");`), "the table drawn");
    const shown = await app.exec(
      `return [...${VIEW}.contentDOM.querySelectorAll(".cm-lp-h2")].map((l) => l.textContent).slice(-1)[0];`,
    );
    assert.equal(shown, "Part 119999");
  });
});

test("in the source layout, image data far down a large file is a pill as soon as it is scrolled to", async () => {
  const payload = Buffer.alloc(3000, 9).toString("base64");
  const run = `data:image/png;base64,${payload}`;
  const filler = "An ordinary line of the long document, with nothing embedded in it.\n".repeat(300_000);
  const text = `![top](${run})\n${filler}![end](${run})\n`;
  await withProfile(async (profile) => {
    const file = join(profile.files, "pictures.md");
    writeFileSync(file, text);
    writeSettingsFile(profile, { autoSave: false, defaultLayout: "source" });
    await withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      // Straight after the open, before the search of the text can have reached the end.
      const shown = await app.driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         const view = ${VIEW};
         const wait = () => view.state.doc.length === arguments[0] ? jump() : requestAnimationFrame(wait);
         const jump = () => {
           view.dispatch({ selection: { anchor: view.state.doc.length }, scrollIntoView: true });
           requestAnimationFrame(() => requestAnimationFrame(() => {
             const content = view.contentDOM;
             done({ raw: content.textContent.includes(arguments[1]), pills: content.querySelectorAll(".cm-image-data-pill").length });
           }));
         };
         wait();`,
        text.length,
        payload.slice(0, 64),
      );
      assert.deepEqual(shown, { raw: false, pills: 1 }, "the data at the end is drawn as a pill, not as text");
      const end = text.lastIndexOf(run) + run.length;
      await placeCaret(app, end);
      await app.driver.actions().sendKeys(Key.ARROW_LEFT).perform();
      assert.equal(
        await app.exec(`return ${VIEW}.state.selection.main.head;`),
        end - run.length,
        "ArrowLeft steps over it",
      );
    });
  });
});
