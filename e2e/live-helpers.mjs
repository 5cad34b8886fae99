// Driving the live view from end-to-end tests: a document opened from a
// file, what its lines show, the caret's steps, the pointer, the toolbar
// and the syntax bar.

import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, Key, Origin } from "selenium-webdriver";
import { waitFor, withApp, withProfile } from "./harness.mjs";
import { VIEW, editorText, placeCaret, type, waitForActiveFile } from "./workspace-helpers.mjs";

/** A 400 × 100 picture that loads without a network. */
export const picture =
  "data:image/svg+xml;base64," +
  Buffer.from(
    '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="100"><rect width="400" height="100" fill="#4a8"/></svg>',
  ).toString("base64");

/** Starts the program on a file holding `text`, runs `body` with it and tidies up. */
export function withDocument(text, body) {
  return withProfile((profile) => {
    const file = join(profile.files, "doc.md");
    writeFileSync(file, text);
    return withApp({ profile, args: [file] }, async (app) => {
      await waitForActiveFile(app, file);
      await waitFor(async () => (await editorText(app)) === text, { message: "the document's text" });
      await placeCaret(app, 0);
      return body(app);
    });
  });
}

/**
 * Each line of the main pane as the reader sees it: its live-view line
 * styles in angle brackets, then its visible text, with a task box drawn as
 * ☐ or ☑, a picture as {img width} and a table as {table}.
 */
export function shownLines(app) {
  return app.exec(`
    const show = (node) => {
      let text = "";
      for (const child of node.childNodes) {
        if (child.nodeType === Node.TEXT_NODE) text += child.data;
        else if (child.matches("input.cm-lp-check")) text += child.checked ? "☑" : "☐";
        else if (child.matches("img.cm-lp-img")) text += "{img " + child.style.width + "}";
        else if (!child.matches(".cm-widgetBuffer")) text += show(child);
      }
      return text;
    };
    return [...document.querySelector(".editor-pane .cm-content").children].map((el) => {
      if (el.matches(".cm-lp-tablewrap")) return "{table}";
      const styles = [...el.classList].filter((c) => c.startsWith("cm-lp-")).sort();
      return (styles.length ? "<" + styles.join(" ") + ">" : "") + show(el);
    });`);
}

/** Where the caret stands after each of `count` presses of `key`, from `from`. */
export async function caretSteps(app, from, key, count) {
  await placeCaret(app, from);
  const heads = [];
  for (let i = 0; i < count; i++) {
    await type(app, key);
    heads.push(await app.exec(`return ${VIEW}.state.selection.main.head;`));
  }
  return heads;
}

/**
 * The computed style of the first element matching `css` in the main pane.
 * @param {import("./harness.mjs").App} app
 * @param {string} css
 * @param {string[]} properties
 * @param {string | null} [pseudo]
 */
export function styleOf(app, css, properties, pseudo = null) {
  return app.exec(
    `const el = document.querySelector(".editor-pane .cm-content " + arguments[0]);
     const style = getComputedStyle(el, arguments[2]);
     return Object.fromEntries(arguments[1].map((p) => [p, style.getPropertyValue(p)]));`,
    css,
    properties,
    pseudo,
  );
}

export const find = (app, css) => app.driver.findElement(By.css(css));
export const findAll = (app, css) => app.driver.findElements(By.css(css));

/** Moves the pointer onto `element` and clicks it there. */
export const clickOn = (app, element) => app.driver.actions().move({ origin: element }).click().perform();

export const hover = (app, element) => app.driver.actions().move({ origin: element }).perform();

/** Presses on `element`, then moves the pointer by each [dx, dy] in turn, keeping the button down. */
export async function pressAndMove(app, element, ...moves) {
  let actions = app.driver.actions().move({ origin: element }).press();
  for (const [x, y] of moves) actions = actions.move({ origin: Origin.POINTER, x, y });
  await actions.perform();
}

export const release = (app) => app.driver.actions().release().perform();

export const focusedClass = (app) => app.exec(`return document.activeElement.className;`);

export const editorFocused = async (app) => (await focusedClass(app)).split(" ").includes("cm-content");

/** The shortcut tooltips of the lit toolbar buttons, which name them in any language. */
export function litButtons(app) {
  return app.exec(
    `return [...document.querySelectorAll(".format-toolbar .tb-btn.active")].map((b) => b.title).sort();`,
  );
}

export const toolbarButton = (app, shortcut) => find(app, `.format-toolbar .tb-btn[title="${shortcut}"]`);

export function headingMenu(app) {
  return app.exec(`return {
    label: document.querySelector(".tb-menu-label").textContent,
    open: !!document.querySelector(".tb-menu-pop"),
    marked: [...document.querySelectorAll(".tb-menu-item")].findIndex((item) => item.classList.contains("active")),
  };`);
}

export const syntaxBarValue = (app) => app.exec(`return document.querySelector(".syntax-bar-input").value;`);

/** Clicks into the syntax bar and replaces its whole value by typing `text`. */
export async function retypeSyntaxBar(app, text) {
  await clickOn(app, await find(app, ".syntax-bar-input"));
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys("a").keyUp(Key.CONTROL).perform();
  await type(app, text);
}

/** Waits for the syntax bar to show `text` after a caret move. */
export const waitForSyntaxBar = (app, text) =>
  waitFor(async () => (await syntaxBarValue(app)) === text, { message: `the syntax bar to show ${text}` });

/** Moves the pointer by [dx, dy] from where it is, buttons as they are. */
export const moveBy = (app, x, y) => app.driver.actions().move({ origin: Origin.POINTER, x, y }).perform();

/**
 * Replaces the whole text of the main pane without an undo step and puts the
 * focused caret at 0, so that one program serves several cases in turn.
 */
export async function resetDocument(app, text) {
  await app.exec(
    `const v = ${VIEW};
     const Transaction = v.state.update({}).constructor;
     v.dispatch({
       changes: { from: 0, to: v.state.doc.length, insert: arguments[0] },
       selection: { anchor: 0 },
       annotations: Transaction.addToHistory.of(false),
     });
     v.focus();`,
    text,
  );
  await waitFor(async () => (await editorText(app)) === text, { message: "the reset text" });
}

/** Waits for the main pane to hold `text`. */
export const waitForText = (app, text) =>
  waitFor(async () => (await editorText(app)) === text, { message: `the text ${JSON.stringify(text)}` });
