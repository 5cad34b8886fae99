// Driving the workspace from end-to-end tests: the main editor, the tabs,
// keys and the native window title.

import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { run, waitFor, isAlive } from "./harness.mjs";

// The main editor view, reached through the page's test hook.
export const VIEW = `window.__verdelEditorView(".editor-pane")`;

export const editorText = (app) => app.exec(`return ${VIEW}.state.doc.toString();`);

export function caret(app) {
  return app.exec(`const v = ${VIEW}; const head = v.state.selection.main.head;
    return { line: v.state.doc.lineAt(head).number, head, empty: v.state.selection.main.empty };`);
}

/** Waits until the main editor exists, then puts the focused caret at `offset`. */
export async function placeCaret(app, offset) {
  await waitFor(() => app.exec(`return !!document.querySelector(".editor-pane .cm-content");`), {
    message: "the editor",
  });
  await app.exec(
    `const v = ${VIEW}; v.focus(); v.dispatch({ selection: { anchor: Math.min(${offset}, v.state.doc.length) } });`,
  );
}

export const placeCaretAtEnd = (app) => placeCaret(app, Number.MAX_SAFE_INTEGER);

export const type = (app, text) => app.driver.actions().sendKeys(text).perform();

/** Presses the last key with the others held, e.g. chord(app, Key.CONTROL, "s"). */
export async function chord(app, ...keys) {
  const modifiers = keys.slice(0, -1);
  let actions = app.driver.actions();
  for (const m of modifiers) actions = actions.keyDown(m);
  actions = actions.sendKeys(keys.at(-1));
  for (const m of [...modifiers].reverse()) actions = actions.keyUp(m);
  await actions.perform();
}

export function tabs(app) {
  return app.exec(`return [...document.querySelectorAll(".tab")].map((t) => ({
    title: t.querySelector(".tab-title").textContent,
    tip: t.getAttribute("title"),
    dirty: !!t.querySelector(".tab-dirty"),
    active: t.classList.contains("active"),
  }));`);
}

export const activeTab = async (app) => (await tabs(app)).find((t) => t.active);

export const waitForActiveFile = (app, path) =>
  waitFor(async () => (await activeTab(app))?.tip === path, { message: `the tab of ${path}` });

/** The native window title, as the window manager sees it. */
export async function windowTitle(app) {
  const pid = await app.pid();
  const listing = (await run("wmctrl", ["-l", "-p"])).stdout.split("\n");
  const line = listing.find((l) => l.split(/\s+/)[2] === String(pid));
  return line ? line.split(/\s+/).slice(4).join(" ") : null;
}

/** A settings file for the next start, adopted over local storage. */
export function writeSettingsFile(profile, settings) {
  mkdirSync(profile.appData, { recursive: true });
  writeFileSync(join(profile.appData, "settings.json"), JSON.stringify(settings));
}

export const localItem = (app, key) => app.exec(`return localStorage.getItem(arguments[0]);`, key);

/** Waits for the program to end after its window was asked to close, then tidies up the driver. */
export async function waitForExit(app, pid) {
  await waitFor(() => !isAlive(pid), { timeout: 8000, message: "the program to end" });
  await app.quit();
}
