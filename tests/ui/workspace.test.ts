import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setLocale } from "../../ui/i18n";
import { createAutoSave } from "../../ui/workspace/autoSave";
import { commandAvailable, runCommandIn, type CommandTable } from "../../ui/workspace/commands";
import { parseDraft, takeStoredDraft, usableDraftSource } from "../../ui/workspace/draft";
import { joinPath } from "../../ui/platform/paths";
import { suggestedFileName, withMarkdownEnding } from "../../ui/workspace/fileNames";
import { shortcutAction, type ShortcutKey } from "../../ui/workspace/shortcuts";
import { readTextZoom, steppedTextZoom } from "../../ui/workspace/textZoom";
import { welcomeDocument } from "../../ui/workspace/welcome";
import { windowTitle } from "../../ui/workspace/workspaceState";
import { MemoryStorage } from "./memoryStorage";

describe("suggestedFileName", () => {
  beforeEach(() => setLocale("ja"));

  it.each([
    ["## Q1: Plan/Report", "Q1 PlanReport.md"],
    ["---\ntitle: A\n---\n\nbody", "title A.md"],
    ["# a/b", "ab.md"],
    ["\n\n   \n  # Heading one  \n# second", "Heading one.md"],
    ["First line\n# Later heading", "First line.md"],
    ["####### seven", "seven.md"],
    ["#NoSpace", "NoSpace.md"],
    ["#\tTabbed", "Tabbed.md"],
    ["#\u3000全角スペース", "全角スペース.md"],
    ['a\\b/c:d*e?f"g<h>i|j#k', "abcdefghijk.md"],
    ["x".repeat(50), `${"x".repeat(40)}.md`],
    ["#   " + "y".repeat(45), `${"y".repeat(40)}.md`],
  ])("proposes a name for %j", (text, expected) => {
    expect(suggestedFileName(text)).toBe(expected);
  });

  it.each(["", "\n\n", "---\n---", "# ", "# ???", "|||"])("falls back to the untitled text for %j", (text) => {
    expect(suggestedFileName(text)).toBe("無題.md");
    setLocale("en");
    expect(suggestedFileName(text)).toBe("Untitled.md");
  });

  it("never cuts a surrogate pair in half", () => {
    const name = suggestedFileName("a".repeat(39) + "😀tail");
    expect(name).toBe("a".repeat(39) + ".md");
    expect(suggestedFileName("a".repeat(38) + "😀tail")).toBe("a".repeat(38) + "😀.md");
  });

  it("is the welcome heading for the welcome document", () => {
    expect(suggestedFileName(welcomeDocument)).toBe("verdel へようこそ.md");
  });
});

describe("save-as paths", () => {
  it.each([
    ["/d/notes", "/d/notes.md"],
    ["/d/notes.md", "/d/notes.md"],
    ["/d/notes.MD", "/d/notes.MD"],
    ["/d/notes.markdown", "/d/notes.markdown"],
    ["/d/notes.Markdown", "/d/notes.Markdown"],
    ["/d/notes.txt", "/d/notes.txt.md"],
    ["/d/notes.md.bak", "/d/notes.md.bak.md"],
  ])("%s is saved as %s", (chosen, saved) => {
    expect(withMarkdownEnding(chosen)).toBe(saved);
  });

  it.each([
    ["/home/u/Documents", "a.md", "/", "/home/u/Documents/a.md"],
    ["/home/u/Documents/", "a.md", "/", "/home/u/Documents/a.md"],
    ["C:\\Users\\u", "a.md", "\\", "C:\\Users\\u\\a.md"],
  ])("joins %s and %s", (folder, name, separator, joined) => {
    expect(joinPath(folder, name, separator)).toBe(joined);
  });
});

describe("welcome document", () => {
  it("has thirteen lines, each ended by a line feed", () => {
    expect(welcomeDocument.endsWith("\n")).toBe(true);
    const lines = welcomeDocument.slice(0, -1).split("\n");
    expect(lines).toHaveLength(13);
    expect(lines[0]).toBe("# verdel へようこそ");
    expect(lines[12]).toBe("~~取り消し線~~ と `インラインコード` も使えます。");
    expect(lines.filter((line) => line === "")).toHaveLength(5);
  });
});

describe("draft", () => {
  it.each([
    [undefined, undefined],
    [null, undefined],
    ["", undefined],
    ["{not json", undefined],
    ['{"path":null,"source":"x"}', { path: null, source: "x" }],
  ])("parses %j", (stored, parsed) => {
    expect(parseDraft(stored)).toEqual(parsed);
  });

  it.each([
    [{ path: null, source: "my text" }, "my text"],
    [{ source: "no path member" }, "no path member"],
    [{ path: "/d/a.md", source: "bound to a file" }, null],
    [{ path: "", source: "empty path is still a path" }, null],
    [{ path: null, source: "   \n\t " }, null],
    [{ path: null, source: 42 }, null],
    [{ path: null }, null],
    [{ path: null, source: welcomeDocument }, null],
    [["source"], null],
    ["a string", null],
    [null, null],
  ])("uses %j as %j", (draft, source) => {
    expect(usableDraftSource(draft)).toBe(source);
  });

  it("removes the local draft whether or not it parses", () => {
    const storage = new MemoryStorage({ draft: "{broken" });
    expect(takeStoredDraft(storage)).toBe("{broken");
    expect(storage.items.has("draft")).toBe(false);
    expect(takeStoredDraft(storage)).toBeNull();
  });

  it("still removes a draft that cannot be read", () => {
    const storage = new MemoryStorage({ draft: '{"source":"x"}' });
    storage.failReads = true;
    expect(takeStoredDraft(storage)).toBeNull();
    expect(storage.items.has("draft")).toBe(false);
  });
});

describe("text zoom", () => {
  it.each([
    [1, 0.1, 1.1],
    [1, -0.1, 0.9],
    [0.7, -0.1, 0.6],
    [0.6, -0.1, 0.6],
    [2.5, 0.1, 2.5],
    [2.45, 0.1, 2.5],
    [3.7, -0.1, 2.5],
    [0.2, 0.1, 0.6],
    [1.23, 0.1, 1.3],
  ])("%d stepped by %d gives %d", (zoom, delta, next) => {
    expect(steppedTextZoom(zoom, delta)).toBe(next);
  });

  it.each([
    [null, 1],
    ["1.5", 1.5],
    ["3.7", 3.7],
    ["0", 1],
    ["", 1],
    ["abc", 1],
    ["Infinity", 1],
  ])("reads the stored %j as %d", (stored, zoom) => {
    const storage = new MemoryStorage(stored === null ? {} : { contentZoom: stored });
    expect(readTextZoom(storage)).toBe(zoom);
  });
});

describe("window-wide shortcuts", () => {
  const press = (key: string, modifiers: Partial<ShortcutKey> = {}): ShortcutKey => ({
    key,
    code: "",
    ctrlKey: true,
    metaKey: false,
    shiftKey: false,
    ...modifiers,
  });

  it.each([
    [press("B", { shiftKey: true }), "toggle_sidebar"],
    [press("b"), null],
    [press("Tab"), "next_tab"],
    [press("Tab", { shiftKey: true }), "previous_tab"],
    [press("Unidentified", { code: "Tab", shiftKey: true }), "previous_tab"],
    [press("S", { shiftKey: true }), "save_as"],
    [press("s"), "save"],
    [press("S"), "save"],
    [press("n"), "new_file"],
    [press("N", { shiftKey: true }), "new_file"],
    [press("o", { shiftKey: true }), "open_file"],
    [press("w"), "close_tab"],
    [press("W", { shiftKey: true }), "close_tab"],
    [press("g"), "goto_line"],
    [press("G", { shiftKey: true }), "goto_line"],
    [press("p"), "print"],
    [press("P", { shiftKey: true }), null],
    [press("s", { ctrlKey: false, metaKey: true }), "save"],
    [press("s", { ctrlKey: false }), null],
    [press("Tab", { ctrlKey: false }), null],
    [press("z"), null],
    [press("F5"), null],
    // Non-Latin layouts act on the physical key; Latin ones on the character.
    [press("ы", { code: "KeyS" }), "save"],
    [press("Ы", { code: "KeyS", shiftKey: true }), "save_as"],
    [press("σ", { code: "KeyS" }), "save"],
    [press("ν", { code: "KeyN" }), "new_file"],
    [press("и", { code: "KeyB", shiftKey: true }), "toggle_sidebar"],
    [press("з", { code: "KeyP", shiftKey: true }), null],
    [press("ك", { code: "Semicolon" }), null],
    [press("z", { code: "KeyW" }), null],
    [press("w", { code: "KeyZ" }), "close_tab"],
    [press("ö", { code: "KeyS" }), null],
  ])("%j acts as %s", (key, action) => {
    expect(shortcutAction(key)).toBe(action);
  });
});

describe("window title", () => {
  it.each([
    ["/home/u/notes.md", true, "●notes.md - verdel"],
    ["/home/u/notes.md", false, "notes.md - verdel"],
    [null, false, "無題 - verdel"],
    [null, true, "●無題 - verdel"],
  ])("%s, dirty %s", (path, dirty, title) => {
    expect(windowTitle(path, dirty, "無題")).toBe(title);
  });
});

describe("command dispatch", () => {
  function recordingTable() {
    const calls: string[] = [];
    const table: CommandTable = {
      fixed: {
        font_larger: () => calls.push("font_larger"),
        save: () => calls.push("save"),
      },
      prefixed: {
        "recent:": (rest) => calls.push(`recent ${rest}`),
        app_theme_: (rest) => calls.push(`theme ${rest}`),
        "set_locale:": (rest) => calls.push(`locale ${rest}`),
        "font:": (rest) => calls.push(`font ${rest}`),
        "page_style:": (rest) => calls.push(`page ${rest}`),
      },
    };
    return { calls, table };
  }

  it.each([
    ["font_larger", "font_larger"],
    ['font:"Yu Gothic UI", sans-serif', 'font "Yu Gothic UI", sans-serif'],
    ["recent:/home/u/font:x.md", "recent /home/u/font:x.md"],
    ["app_theme_dark", "theme dark"],
    ["set_locale:en", "locale en"],
    ["page_style:a4", "page a4"],
    ["recent:", "recent "],
  ])("%s runs %s", (id, call) => {
    const { calls, table } = recordingTable();
    runCommandIn(table, id);
    expect(calls).toEqual([call]);
    expect(commandAvailable(table, id)).toBe(true);
  });

  it.each(["open_folder", "", "font", "Save", "recent_none"])("ignores %j", (id) => {
    const { calls, table } = recordingTable();
    runCommandIn(table, id);
    expect(calls).toEqual([]);
    expect(commandAvailable(table, id)).toBe(false);
  });
});

describe("auto-save timer", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("saves 1200 ms after the last change while the conditions hold", () => {
    let conditions = true;
    const save = vi.fn();
    const autoSave = createAutoSave(() => conditions, save);
    autoSave.reconsider();
    vi.advanceTimersByTime(1000);
    autoSave.reconsider();
    vi.advanceTimersByTime(1199);
    expect(save).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(save).toHaveBeenCalledTimes(1);

    autoSave.reconsider();
    conditions = false;
    vi.advanceTimersByTime(500);
    autoSave.reconsider();
    vi.advanceTimersByTime(5000);
    expect(save).toHaveBeenCalledTimes(1);
  });

  it("never saves once stopped", () => {
    const save = vi.fn();
    const autoSave = createAutoSave(() => true, save);
    autoSave.reconsider();
    autoSave.stop();
    autoSave.reconsider();
    vi.advanceTimersByTime(5000);
    expect(save).not.toHaveBeenCalled();
  });
});
