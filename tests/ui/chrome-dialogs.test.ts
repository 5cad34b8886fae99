import { describe, expect, it } from "vitest";
import { editorKeymap } from "../../ui/editor/editorKeymap";
import { LOCALES, messages } from "../../ui/i18n";
import { lineToGo } from "../../ui/workspace/chrome/goToLine";
import { helpRows } from "../../ui/workspace/chrome/helpRows";

describe("go-to-line field", () => {
  it.each([
    ["500", 120, 120],
    ["120", 120, 120],
    ["7", 120, 7],
    ["0", 120, 1],
    ["-3", 120, 1],
    ["+5", 120, 5],
    [" 9", 120, 9],
    ["3.9", 120, 3],
    ["1e3", 120, 1],
    ["12abc", 120, 12],
    ["99999999999999999999", 120, 120],
    ["5", 1, 1],
    ["", 120, null],
    ["abc", 120, null],
    ["-", 120, null],
    ["ー5", 120, null],
  ])("%j in a document of %i lines goes to %s", (text, maxLine, line) => {
    expect(lineToGo(text, maxLine)).toBe(line);
  });
});

describe("Markdown reference rows", () => {
  it("names every row in all four languages", () => {
    for (const row of helpRows) {
      for (const locale of LOCALES) expect(messages[row.nameKey][locale], `${row.nameKey} ${locale}`).toBeTruthy();
    }
    expect(new Set(helpRows.map((row) => row.nameKey)).size).toBe(helpRows.length);
  });

  it("keeps the line breaks of the multi-line examples", () => {
    const lines = Object.fromEntries(helpRows.map((row) => [row.nameKey, row.syntax.split("\n")]));
    expect(lines["help.name.codeBlock"]).toEqual(["```", "code", "```"]);
    expect(lines["help.name.table"]).toEqual(["| A | B |", "| --- | --- |", "| a | b |"]);
    const singleLine = helpRows.filter((row) => !["help.name.codeBlock", "help.name.table"].includes(row.nameKey));
    for (const row of singleLine) expect(row.syntax, row.nameKey).not.toContain("\n");
  });

  // A shortcut shown in the reference that the editor does not bind would
  // send the reader after a key that does nothing.
  it("shows only letter shortcuts that the editor binds", () => {
    const boundKeys = new Set(editorKeymap.map((binding) => binding.key).filter(Boolean));
    const letterShortcuts = helpRows.map((row) => row.shortcut).filter((shortcut) => /\+[A-Z]$/.test(shortcut));
    expect(letterShortcuts.length).toBeGreaterThan(0);
    for (const shortcut of letterShortcuts) {
      const key = shortcut
        .replace(/^Ctrl\+/, "Mod-")
        .replace("Shift+", "Shift-")
        .replace(/[A-Z]$/, (c) => c.toLowerCase());
      expect(boundKeys, shortcut).toContain(key);
    }
  });
});
