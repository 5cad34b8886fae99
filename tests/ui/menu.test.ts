import { beforeEach, describe, expect, it, vi } from "vitest";
import { setLocale, translate } from "../../ui/i18n";
import { buildMenuModel, isSelectable, type Menu, type MenuEntry, type MenuInputs } from "../../ui/workspace/menuModel";
import {
  hoverEntry,
  hoverSubEntry,
  menuBarClosed,
  menuKey,
  nextSelectable,
  openMenuAt,
  type MenuBarState,
  type MenuKey,
} from "../../ui/workspace/menuNavigation";
import { fontChoices } from "../../ui/editor/fonts";
import { defaultSettings, type Settings } from "../../ui/workspace/settings";

vi.mock("../../ui/platform/host", () => ({
  invoke: () => Promise.reject(new Error("no host in unit tests")),
}));

function model(
  overrides: Partial<Omit<MenuInputs, "settings">> & { settings?: Partial<Settings> } = {},
): readonly Menu[] {
  return buildMenuModel({
    locale: "ja",
    showAll: false,
    recentFiles: [],
    isAvailable: () => true,
    ...overrides,
    settings: { ...defaultSettings, ...overrides.settings },
  });
}

function entries(menus: readonly Menu[], accessKey: string): readonly MenuEntry[] {
  return menus.find((menu) => menu.accessKey === accessKey)!.entries;
}

function sub(list: readonly MenuEntry[], label: string): readonly MenuEntry[] {
  const found = list.find((entry) => entry.kind === "sub" && entry.label === label);
  if (!found || found.kind !== "sub") throw new Error(`no submenu ${label}`);
  return found.entries;
}

function entry(list: readonly MenuEntry[], id: string): MenuEntry {
  const found = list.find((e) => (e.kind === "item" || e.kind === "check") && e.id === id);
  if (!found) throw new Error(`no entry ${id}`);
  return found;
}

const checkedIds = (list: readonly MenuEntry[]) => list.flatMap((e) => (e.kind === "check" && e.checked ? [e.id] : []));

describe("menu model", () => {
  beforeEach(() => setLocale("ja"));

  it("has the five menus with their access letters and labels in the language in force", () => {
    expect(model().map((menu) => `${menu.label}(${menu.accessKey})`)).toEqual([
      "ファイル(F)",
      "編集(E)",
      "表示(V)",
      "設定(S)",
      "ヘルプ(H)",
    ]);
    setLocale("en");
    expect(model().map((menu) => menu.label)).toEqual(["File", "Edit", "View", "Settings", "Help"]);
  });

  it("shows a single disabled entry for an empty recent list", () => {
    const recent = sub(entries(model(), "F"), "最近使ったファイル");
    expect(recent).toEqual([{ kind: "item", id: "recent_none", label: "（履歴なし）", disabled: true }]);
    expect(recent.some(isSelectable)).toBe(false);
  });

  it("lists recent files by name in list order, then clearing", () => {
    const recent = sub(
      entries(model({ recentFiles: ["/x/notes.md", "/y/notes.md", "/y/plan.md"] }), "F"),
      "最近使ったファイル",
    );
    expect(recent.map((e) => (e.kind === "item" ? `${e.id}|${e.label}` : e.kind))).toEqual([
      "recent:/x/notes.md|notes.md",
      "recent:/y/notes.md|notes.md",
      "recent:/y/plan.md|plan.md",
      "sep",
      "clear_recent|履歴をクリア",
    ]);
  });

  it.each([
    [{ appTheme: "dark" }, "menu.appStyle", ["app_theme_dark"]],
    [{ appTheme: "blue" }, "menu.appStyle", []],
    [{ defaultLayout: "both" }, "layout.viewMode", ["layout_both"]],
    [{ pageStyle: "a4" }, "menu.pageStyle", ["page_style:a4"]],
    [{ fontFamily: fontChoices[6].value }, "menu.font", [`font:${fontChoices[6].value}`]],
    [{ fontFamily: "Comic Sans MS" }, "menu.font", []],
  ] as const)("checks %j in the submenu %s", (settings, submenu, checked) => {
    const view = entries(model({ settings }), "V");
    expect(checkedIds(sub(view, translate(submenu)))).toEqual(checked);
  });

  it("checks the toggles from their fields", () => {
    const view = entries(
      model({ showAll: true, settings: { lineNumbers: true, wordWrap: false, sidebarVisible: false } }),
      "V",
    );
    expect(checkedIds(view)).toEqual(["toggle_line_numbers", "show_all"]);
    const settingsMenu = entries(
      model({ settings: { autoSave: false, cleanAiPaste: true, imageMode: "embed", imagePlacement: "sameFolder" } }),
      "S",
    );
    expect(checkedIds(settingsMenu)).toEqual(["toggle_clean_ai", "image_mode_embed", "image_place_same"]);
  });

  it("checks the language in force", () => {
    const language = sub(entries(model({ locale: "es" }), "S"), translate("menu.language"));
    expect(language.map((e) => (e.kind === "check" ? e.label : ""))).toEqual(["日本語", "English", "Español", "中文"]);
    expect(checkedIds(language)).toEqual(["set_locale:es"]);
  });

  it.each([
    ["file", false],
    ["embed", true],
    ["something else", true],
  ])("with image mode %s the placement entries are disabled: %s", (imageMode, disabled) => {
    const settingsMenu = entries(model({ settings: { imageMode } }), "S");
    for (const id of ["image_place_subfolder", "image_place_same"]) {
      const placement = entry(settingsMenu, id);
      expect(placement.kind === "check" && placement.disabled).toBe(disabled);
      expect(isSelectable(placement)).toBe(!disabled);
    }
  });

  it("disables the entries whose action is not there, and only those", () => {
    const missing = new Set(["open_folder", "show_all", "recent:/a.md"]);
    const menus = model({ recentFiles: ["/a.md", "/b.md"], isAvailable: (id) => !missing.has(id) });
    const all = menus.flatMap((menu) => menu.entries.flatMap((e) => (e.kind === "sub" ? e.entries : [e])));
    const disabled = all.flatMap((e) => ((e.kind === "item" || e.kind === "check") && e.disabled ? [e.id] : []));
    expect(disabled.sort()).toEqual(["open_folder", "recent:/a.md", "show_all"]);
  });

  it("shows accelerators for items only", () => {
    const file = entries(model(), "F");
    const accels = file.flatMap((e) => (e.kind === "item" && e.accel ? [`${e.id}=${e.accel}`] : []));
    expect(accels).toEqual([
      "new_file=Ctrl+N",
      "open_file=Ctrl+O",
      "save=Ctrl+S",
      "save_as=Ctrl+Shift+S",
      "print=Ctrl+P",
    ]);
  });
});

describe("menu bar keys", () => {
  beforeEach(() => setLocale("ja"));

  const key = (name: string, modifiers: Partial<MenuKey> = {}): MenuKey => ({
    key: name,
    code: "",
    altKey: false,
    ctrlKey: false,
    metaKey: false,
    ...modifiers,
  });
  const idAt = (menus: readonly Menu[], state: MenuBarState) => {
    const e = menus[state.openMenu!].entries[state.highlight!];
    return e.kind === "item" || e.kind === "check" ? e.id : e.kind === "sub" ? e.label : "sep";
  };

  it("opens a menu with Alt and its letter, in either case or by the physical key", () => {
    const menus = model();
    expect(menuKey(menus, menuBarClosed, key("f", { altKey: true }))).toEqual({
      state: openMenuAt(0),
      taken: true,
      command: null,
    });
    expect(menuKey(menus, openMenuAt(0), key("H", { altKey: true })).state).toEqual(openMenuAt(4));
    expect(menuKey(menus, menuBarClosed, key("ƒ", { altKey: true, code: "KeyF" })).state).toEqual(openMenuAt(0));
    for (const other of [
      key("q", { altKey: true }),
      key("f", { altKey: true, ctrlKey: true }),
      key("f", { altKey: true, metaKey: true }),
      key("f"),
    ]) {
      expect(menuKey(menus, menuBarClosed, other).taken).toBe(false);
    }
  });

  it("leaves every key alone while no menu is open", () => {
    for (const name of ["Escape", "ArrowDown", "Enter", "a"]) {
      expect(menuKey(model(), menuBarClosed, key(name))).toEqual({ state: menuBarClosed, taken: false, command: null });
    }
  });

  it("moves the highlight through selectable entries, wrapping", () => {
    const menus = model();
    const down = menuKey(menus, openMenuAt(0), key("ArrowDown")).state;
    expect(idAt(menus, down)).toBe("new_file");
    const up = menuKey(menus, openMenuAt(0), key("ArrowUp")).state;
    expect(idAt(menus, up)).toBe("quit");
    expect(idAt(menus, menuKey(menus, up, key("ArrowDown")).state)).toBe("new_file");
    // Down from open_folder lands on the recent submenu, then skips the separator to save.
    let state: MenuBarState = { ...openMenuAt(0), highlight: 2 };
    state = menuKey(menus, state, key("ArrowDown")).state;
    expect(idAt(menus, state)).toBe("最近使ったファイル");
    expect(idAt(menus, menuKey(menus, state, key("ArrowDown")).state)).toBe("save");
  });

  it("skips the disabled placement entries", () => {
    const menus = model({ settings: { imageMode: "embed" } });
    let state: MenuBarState = openMenuAt(3);
    const seen: string[] = [];
    for (let i = 0; i < 6; i++) {
      state = menuKey(menus, state, key("ArrowDown")).state;
      seen.push(idAt(menus, state));
    }
    expect(seen).toEqual([
      "open_settings",
      translate("menu.language"),
      "auto_save",
      "toggle_clean_ai",
      "image_mode_file",
      "image_mode_embed",
    ]);
    expect(idAt(menus, menuKey(menus, state, key("ArrowDown")).state)).toBe("open_settings");
  });

  it("finds nothing in a menu without selectable entries", () => {
    expect(
      nextSelectable([{ kind: "sep" }, { kind: "item", id: "x", label: "x", disabled: true }], null, 1),
    ).toBeNull();
  });

  it("opens a submenu with ArrowRight or Enter and closes it with ArrowLeft", () => {
    const menus = model();
    const onRecent: MenuBarState = { ...openMenuAt(0), highlight: 3 };
    const opened = menuKey(menus, onRecent, key("ArrowRight")).state;
    expect(opened.openSubmenu).toBe("最近使ったファイル");
    expect(menuKey(menus, onRecent, key("Enter")).state.openSubmenu).toBe("最近使ったファイル");
    const closed = menuKey(menus, opened, key("ArrowLeft")).state;
    expect(closed).toEqual({ ...onRecent, openSubmenu: null, subHighlight: null });
    expect(menuKey(menus, opened, key("ArrowDown")).state.openSubmenu).toBeNull();
  });

  it("moves between menus with the side arrows, wrapping", () => {
    const menus = model();
    expect(menuKey(menus, { ...openMenuAt(0), highlight: 0 }, key("ArrowRight")).state).toEqual(openMenuAt(1));
    expect(menuKey(menus, openMenuAt(0), key("ArrowLeft")).state).toEqual(openMenuAt(4));
    expect(menuKey(menus, openMenuAt(4), key("ArrowRight")).state).toEqual(openMenuAt(0));
  });

  it("chooses with Enter after closing, and does nothing without a highlight", () => {
    const menus = model();
    const onQuit = menuKey(menus, openMenuAt(0), key("ArrowUp")).state;
    expect(menuKey(menus, onQuit, key("Enter"))).toEqual({ state: menuBarClosed, taken: true, command: "quit" });
    expect(menuKey(menus, openMenuAt(0), key("Enter"))).toEqual({ state: openMenuAt(0), taken: true, command: null });
    expect(menuKey(menus, onQuit, key("Escape"))).toEqual({ state: menuBarClosed, taken: true, command: null });
  });

  it("never chooses a disabled entry, even when the pointer left the highlight on it", () => {
    const menus = model({ settings: { imageMode: "embed" } });
    const settingsEntries = menus[3].entries;
    const placement = settingsEntries.findIndex((e) => e.kind === "check" && e.id === "image_place_same");
    const hovered = hoverEntry(openMenuAt(3), settingsEntries, placement);
    expect(menuKey(menus, hovered, key("Enter")).command).toBeNull();
  });

  it("follows the pointer: a submenu row opens its submenu, an item row closes it", () => {
    const menus = model({ recentFiles: ["/a.md"] });
    const file = menus[0].entries;
    const onRecent = hoverEntry(openMenuAt(0), file, 3);
    expect(onRecent).toEqual({ openMenu: 0, highlight: 3, openSubmenu: "最近使ったファイル", subHighlight: null });
    const inSub = hoverSubEntry(onRecent, (file[3] as { entries: readonly MenuEntry[] }).entries, 0);
    expect(inSub.subHighlight).toBe(0);
    expect(hoverEntry(inSub, file, 3)).toBe(inSub);
    expect(hoverEntry(inSub, file, 5)).toEqual({ openMenu: 0, highlight: 5, openSubmenu: null, subHighlight: null });
    expect(hoverEntry(inSub, file, 4)).toBe(inSub);
  });
});
