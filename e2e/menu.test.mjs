import { test } from "node:test";
import assert from "node:assert/strict";
import { rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key } from "selenium-webdriver";
import { waitFor, sleep, withApp, withProfile } from "./harness.mjs";
import { caret, chord, editorText, localItem, placeCaret, tabs, waitForActiveFile } from "./workspace-helpers.mjs";

const openTitle = (app) => app.exec(`return document.querySelector(".menubar-title.open")?.textContent ?? null;`);
const highlighted = (app) =>
  app.exec(`return [...document.querySelectorAll(".menu-row.highlighted > .menu-label")].map((l) => l.textContent);`);
const rowsOf = (app, selector) =>
  app.exec(
    `return [...document.querySelectorAll(arguments[0] + " > .menu-row")].map((r) => ({
      label: r.querySelector(".menu-label").textContent,
      checked: r.querySelector(".menu-gutter").textContent === "✓",
      disabled: r.classList.contains("disabled"),
    }));`,
    selector,
  );
// Element clicks move the real pointer behind the back of the action state,
// so every hover first moves off to a corner and then onto the element.
const hover = (app, element) => app.driver.actions().move({ x: 1, y: 1 }).move({ origin: element }).perform();
const rowByLabel = (app, label) =>
  app.driver.findElement(
    By.xpath(`//div[contains(@class,"menu-row")][span[@class="menu-label" and text()=${JSON.stringify(label)}]]`),
  );

test("Alt+F, the arrows and Enter run new_file while the editor keeps its caret and text", async () => {
  await withApp({}, async (app) => {
    await placeCaret(app, 30);
    const before = { text: await editorText(app), caret: await caret(app) };

    await chord(app, Key.ALT, "f");
    assert.equal(await openTitle(app), "ファイル(F)");
    assert.deepEqual(await highlighted(app), []);
    await chord(app, Key.ARROW_DOWN);
    assert.deepEqual(await highlighted(app), ["新規"]);
    assert.deepEqual({ text: await editorText(app), caret: await caret(app) }, before, "the arrow stayed in the menu");

    await chord(app, Key.ARROW_RIGHT);
    assert.equal(await openTitle(app), "編集(E)", "ArrowRight on a plain entry opens the next menu");
    await chord(app, Key.ARROW_LEFT);
    await chord(app, Key.ARROW_LEFT);
    assert.equal(await openTitle(app), "ヘルプ(H)", "ArrowLeft from the first menu wraps to the last");
    await chord(app, Key.ALT, "F");
    await chord(app, Key.ARROW_DOWN);
    await chord(app, Key.ENTER);
    assert.equal(await openTitle(app), null, "choosing closes the menu");
    await waitFor(async () => (await tabs(app)).length === 2, { message: "the new tab" });

    await chord(app, Key.CONTROL, Key.TAB);
    assert.deepEqual({ text: await editorText(app), caret: await caret(app) }, before, "Enter inserted no line break");

    await chord(app, Key.ALT, "v");
    await chord(app, Key.ESCAPE);
    assert.equal(await openTitle(app), null);
    await chord(app, Key.ARROW_DOWN);
    // The line may wrap on the page, so the caret moves down a screen line, not always a text line.
    assert.ok((await caret(app)).head > before.caret.head, "with the menu closed the editor gets the keys again");
  });
});

test("with embedded images the placement entries are skipped, show no highlight and do nothing", async () => {
  await withApp({}, async (app) => {
    await placeCaret(app, 0);
    await app.driver
      .findElement(By.xpath(`//div[contains(@class,"menubar-title") and starts-with(., "設定")]`))
      .click();
    assert.equal(await openTitle(app), "設定(S)");
    await rowByLabel(app, "画像を埋め込む（Base64）").click();
    assert.equal(await openTitle(app), null);
    const settings = () => localItem(app, "settings").then((text) => JSON.parse(text));
    await waitFor(async () => (await settings()).imageMode === "embed", { message: "the stored setting" });

    await chord(app, Key.ALT, "s");
    const rows = await rowsOf(app, ".menubar .menu-popup");
    const placement = rows.slice(-2);
    assert.deepEqual(
      placement.map((r) => [r.checked, r.disabled]),
      [
        [true, true],
        [false, true],
      ],
    );
    const seen = [];
    for (let i = 0; i < 7; i++) {
      await chord(app, Key.ARROW_DOWN);
      seen.push(...(await highlighted(app)));
    }
    assert.equal(seen.length, 7);
    assert.equal(new Set(seen).size, 6, `six selectable entries, then round again: ${seen}`);
    assert.equal(seen[6], seen[0]);
    assert.ok(!seen.includes(placement[0].label) && !seen.includes(placement[1].label));

    await hover(app, await rowByLabel(app, placement[1].label));
    assert.deepEqual(await highlighted(app), []);
    await rowByLabel(app, placement[1].label).click();
    await chord(app, Key.ENTER);
    await sleep(200);
    assert.equal((await settings()).imagePlacement, "subfolder");
    assert.equal(await openTitle(app), "設定(S)", "a disabled entry does not close the menu");
  });
});

test("the theme submenu checks the chosen theme only, and a press outside closes the menu", async () => {
  await withApp({}, async (app) => {
    await placeCaret(app, 0);
    const view = await app.driver.findElement(
      By.xpath(`//div[contains(@class,"menubar-title") and starts-with(., "表示")]`),
    );
    await view.click();
    await hover(app, await rowByLabel(app, "スタイル（配色）"));
    await rowByLabel(app, "ダーク").click();
    await waitFor(() => app.exec(`return document.documentElement.getAttribute("data-app-theme") === "dark";`), {
      message: "the dark theme",
    });
    await view.click();

    await hover(app, await rowByLabel(app, "スタイル（配色）"));
    const themes = await rowsOf(app, ".menu-submenu");
    assert.deepEqual(
      themes.filter((r) => r.checked).map((r) => r.label),
      ["ダーク"],
    );
    assert.equal(themes.length, 3);

    await app.driver.findElement(By.css(".status-bar")).click();
    assert.equal(await openTitle(app), null);
  });
});

test("the recent list keeps ten files, moves a reopened one to the top, drops one that fails and can be cleared", async () => {
  await withProfile(async (profile) => {
    const files = Array.from({ length: 12 }, (_, i) => join(profile.files, `f${i}.md`));
    for (const file of files) writeFileSync(file, `${file}\n`);
    await withApp({ profile }, async (app) => {
      profile.scriptDialogs({ open: files });
      for (const file of files) {
        await chord(app, Key.CONTROL, "o");
        await waitForActiveFile(app, file);
      }
      const recent = async () => JSON.parse((await localItem(app, "recentFiles")) ?? "null");
      assert.deepEqual(await recent(), files.slice(2).reverse());

      profile.scriptDialogs({ open: [files[5]] });
      await chord(app, Key.CONTROL, "o");
      await waitForActiveFile(app, files[5]);
      const reordered = [
        files[5],
        ...files
          .slice(2)
          .reverse()
          .filter((f) => f !== files[5]),
      ];
      assert.deepEqual(await recent(), reordered);

      // The submenu lists them by name, then the clearing entry.
      await chord(app, Key.ALT, "f");
      for (let i = 0; i < 4; i++) await chord(app, Key.ARROW_DOWN);
      assert.deepEqual(await highlighted(app), ["最近使ったファイル"]);
      await chord(app, Key.ARROW_RIGHT);
      const listed = await rowsOf(app, ".menu-submenu");
      assert.deepEqual(
        listed.map((r) => r.label),
        [...reordered.map((f) => f.split("/").at(-1)), "履歴をクリア"],
      );

      // An entry whose file is gone: an error box, and the entry leaves the list.
      rmSync(files[9]);
      profile.scriptDialogs({ message: ["OK"] });
      await rowByLabel(app, "f9.md").click();
      await waitFor(() => profile.dialogLog().some((d) => d.kind === "message"), { message: "the error box" });
      const box = profile.dialogLog().find((d) => d.kind === "message").request;
      assert.equal(box.kind, "error");
      assert.ok(box.message.includes(files[9]), box.message);
      assert.deepEqual(
        await recent(),
        reordered.filter((f) => f !== files[9]),
      );

      await chord(app, Key.ALT, "f");
      for (let i = 0; i < 4; i++) await chord(app, Key.ARROW_DOWN);
      await chord(app, Key.ARROW_RIGHT);
      await rowByLabel(app, "履歴をクリア").click();
      assert.equal(await localItem(app, "recentFiles"), null);
      await chord(app, Key.ALT, "f");
      for (let i = 0; i < 4; i++) await chord(app, Key.ARROW_DOWN);
      await chord(app, Key.ARROW_RIGHT);
      assert.deepEqual(await rowsOf(app, ".menu-submenu"), [{ label: "（履歴なし）", checked: false, disabled: true }]);
    });
  });
});
