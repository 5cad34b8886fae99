import { afterEach, describe, expect, it, vi } from "vitest";
import { MemoryStorage } from "./memoryStorage";

type I18n = typeof import("../../ui/i18n");

interface Environment {
  stored?: string | null;
  failingStorage?: boolean;
  language?: string;
}

// A minimal stand-in for the web view: storage, browser language and root.
function stubEnvironment({ stored = null, failingStorage = false, language = "ja-JP" }: Environment) {
  const storage = new MemoryStorage(stored === null ? {} : { locale: stored });
  storage.failReads = storage.failWrites = failingStorage;
  const root = { lang: "" };
  vi.stubGlobal("localStorage", storage);
  vi.stubGlobal("navigator", { language });
  vi.stubGlobal("document", { documentElement: root });
  return { written: storage.written, root };
}

// Loads the module afresh, as the page does once at start-up.
async function loadI18n(environment: Environment = {}) {
  const stubs = stubEnvironment(environment);
  vi.resetModules();
  const i18n: I18n = await import("../../ui/i18n");
  return { i18n, ...stubs };
}

afterEach(() => {
  vi.unstubAllGlobals();
});

const KEYS_BY_AREA: Record<string, string[]> = {
  layout: ["layout.live", "layout.source", "layout.both", "layout.sourceShort", "layout.viewMode", "layout.longLines"],
  status: [
    "status.saving",
    "status.unsaved",
    "status.saved",
    "status.noTarget",
    "status.zoom",
    "status.zoomTitle",
    "status.caret",
    "status.count",
    "status.countTitle",
    "status.selCountTitle",
    "status.selection",
    "status.page",
    "status.saveFailed",
    "status.converting",
    "status.opening",
  ],
  lang: ["lang.section"],
  app: ["app.untitled", "app.themeLight", "app.themeGrey", "app.themeDark", "app.dividerTitle"],
  menu: [
    "menu.file",
    "menu.new",
    "menu.openFile",
    "menu.openFolder",
    "menu.recent",
    "menu.clearRecent",
    "menu.recentNone",
    "menu.save",
    "menu.saveAs",
    "menu.print",
    "menu.savePdf",
    "menu.exportHtml",
    "menu.exportWord",
    "menu.quit",
    "menu.edit",
    "menu.undo",
    "menu.redo",
    "menu.cut",
    "menu.copy",
    "menu.paste",
    "menu.selectAll",
    "menu.find",
    "menu.replace",
    "menu.gotoLine",
    "menu.insertDatetime",
    "menu.view",
    "menu.appStyle",
    "menu.zoomIn",
    "menu.zoomOut",
    "menu.zoomReset",
    "menu.lineNumbers",
    "menu.wordWrap",
    "menu.showAll",
    "menu.sidebar",
    "menu.font",
    "menu.pageStyle",
    "menu.fontLarger",
    "menu.fontSmaller",
    "menu.settings",
    "menu.language",
    "menu.autoSave",
    "menu.cleanAiPaste",
    "menu.imageModeFile",
    "menu.imageModeEmbed",
    "menu.imagePlaceSubfolder",
    "menu.imagePlaceSame",
    "menu.help",
    "menu.helpMarkdown",
    "menu.about",
  ],
  page: ["page.flat", "page.paper", "page.a4"],
  about: ["about.tagline", "about.version", "about.privacy", "about.builtWith", "about.close"],
  error: [
    "error.saveAsFailed",
    "error.exportHtmlFailed",
    "error.exportWordFailed",
    "error.openFailed",
    "error.saveFailed",
  ],
  dialog: [
    "dialog.delete",
    "dialog.save",
    "dialog.dontSave",
    "dialog.cancel",
    "dialog.replace",
    "dialog.closeUnsaved",
    "dialog.replaceFile",
    "dialog.replaceOpenTab",
  ],
  disk: [
    "disk.changedNotice",
    "disk.reload",
    "disk.keepMine",
    "disk.compare",
    "disk.confirmOverwrite",
    "disk.diskVersion",
    "disk.changed",
    "disk.deleted",
  ],
  host: ["host.crashTitle", "host.crashMessage", "host.crashReload", "host.crashQuit"],
  tbl: [
    "tbl.new",
    "tbl.open",
    "tbl.folder",
    "tbl.save",
    "tbl.saveAs",
    "tbl.print",
    "tbl.pdf",
    "tbl.html",
    "tbl.word",
    "tbl.heading",
    "tbl.bullet",
    "tbl.ordered",
    "tbl.check",
    "tbl.bold",
    "tbl.italic",
    "tbl.strike",
    "tbl.code",
    "tbl.quote",
    "tbl.link",
    "tbl.image",
    "tbl.table",
    "tbl.withKey",
    "tbl.hr",
    "tbl.codeblock",
  ],
  toolbar: [
    "toolbar.body",
    "toolbar.bodyItem",
    "toolbar.h1",
    "toolbar.h2",
    "toolbar.h3",
    "toolbar.h4",
    "toolbar.h5",
    "toolbar.h6",
  ],
  settings: [
    "settings.open",
    "settings.title",
    "settings.subtitle",
    "settings.secDisplay",
    "settings.secEdit",
    "settings.secImage",
    "settings.appTheme",
    "settings.lineNumbers",
    "settings.wordWrap",
    "settings.defaultLayout",
    "settings.close",
    "settings.autoSave",
    "settings.autoSaveHint",
    "settings.imageAsFile",
    "settings.imageAsFileHint",
    "settings.imageEmbed",
    "settings.imageEmbedHint",
    "settings.subfolder",
    "settings.sameFolder",
  ],
  tab: ["tab.close", "tab.new", "tab.newTitle"],
  search: [
    "search.find",
    "search.replace",
    "search.next",
    "search.previous",
    "search.all",
    "search.matchCase",
    "search.byWord",
    "search.regexp",
    "search.replaceOne",
    "search.replaceAll",
    "search.close",
    "search.currentMatch",
    "search.onLine",
    "search.replacedMatches",
    "search.replacedOnLine",
    "search.goToLine",
    "search.go",
  ],
  editor: ["editor.tableColumn", "editor.tableCell"],
  help: [
    "help.title",
    "help.close",
    "help.intro1",
    "help.introBold",
    "help.intro2",
    "help.colType",
    "help.colSyntax",
    "help.colShortcut",
    "help.foot",
    "help.name.heading",
    "help.name.bold",
    "help.name.italic",
    "help.name.strike",
    "help.name.inlineCode",
    "help.name.codeBlock",
    "help.name.bullet",
    "help.name.numbered",
    "help.name.checklist",
    "help.name.quote",
    "help.name.link",
    "help.name.image",
    "help.name.table",
    "help.name.hr",
  ],
  syntaxbar: ["syntaxbar.label", "syntaxbar.labelTitle", "syntaxbar.placeholder"],
  goto: ["goto.label", "goto.placeholder", "goto.go", "goto.cancel"],
  enc: ["enc.title", "enc.encoding", "enc.utf8bom", "enc.eol", "enc.lf", "enc.crlf"],
  win: ["win.minimize", "win.maximize", "win.restore"],
  sidebar: [
    "sidebar.openFolder",
    "sidebar.newFile",
    "sidebar.newFolder",
    "sidebar.filterTitle",
    "sidebar.showOthers",
    "sidebar.searchPlaceholder",
    "sidebar.clearSearch",
    "sidebar.emptyOpen1",
    "sidebar.emptyOpen2",
    "sidebar.noMd",
    "sidebar.searching",
    "sidebar.noMatch",
    "sidebar.summary",
    "sidebar.hitLineTitle",
    "sidebar.insertImageTitle",
    "sidebar.rename",
    "sidebar.deleteToTrash",
    "sidebar.confirmTrash",
    "sidebar.fileNamePlaceholder",
    "sidebar.listFailed",
    "sidebar.searchFailed",
  ],
  fs: ["fs.allFiles", "fs.wordDoc", "fs.exportTitle", "fs.confirmTitle", "fs.errorTitle"],
};

function placeholderNames(text: string): string[] {
  return [...new Set([...text.matchAll(/\{([^{}]+)\}/g)].map((match) => match[1]))].sort();
}

describe("message dictionary", () => {
  it("holds exactly the listed keys of every area", async () => {
    const { i18n } = await loadI18n();
    const actualByArea = new Map<string, string[]>();
    for (const key of Object.keys(i18n.messages)) {
      const area = key.slice(0, key.indexOf("."));
      actualByArea.set(area, [...(actualByArea.get(area) ?? []), key]);
    }
    expect([...actualByArea.keys()].sort()).toEqual(Object.keys(KEYS_BY_AREA).sort());
    for (const [area, keys] of Object.entries(KEYS_BY_AREA)) {
      expect({ area, keys: actualByArea.get(area)?.sort() }).toEqual({ area, keys: [...keys].sort() });
    }
  });

  it("gives every key a non-empty text in each language and nothing more", async () => {
    const { i18n } = await loadI18n();
    for (const [key, texts] of Object.entries(i18n.messages)) {
      expect({ key, locales: Object.keys(texts).sort() }).toEqual({ key, locales: [...i18n.LOCALES].sort() });
      for (const locale of i18n.LOCALES) {
        expect({ key, locale, blank: texts[locale].trim() === "" }).toEqual({ key, locale, blank: false });
      }
    }
  });

  it("uses the same placeholders in every language of a key", async () => {
    const { i18n } = await loadI18n();
    for (const [key, texts] of Object.entries(i18n.messages)) {
      const expected = placeholderNames(texts.ja);
      for (const locale of i18n.LOCALES) {
        expect({ key, locale, names: placeholderNames(texts[locale]) }).toEqual({ key, locale, names: expected });
      }
    }
  });
});

describe("start-up language", () => {
  it.each([
    { case: "a stored choice wins over the browser", stored: "en", language: "ja-JP", expected: "en" },
    { case: "stored zh", stored: "zh", language: "en-US", expected: "zh" },
    { case: "browser en-US", stored: null, language: "en-US", expected: "en" },
    { case: "browser zh-TW", stored: null, language: "zh-TW", expected: "zh" },
    { case: "browser es-MX", stored: null, language: "es-MX", expected: "es" },
    { case: "upper-case ES", stored: null, language: "ES", expected: "es" },
    { case: "browser fr-FR", stored: null, language: "fr-FR", expected: "ja" },
    { case: "empty browser language", stored: null, language: "", expected: "ja" },
    { case: "stored de is ignored", stored: "de", language: "en-GB", expected: "en" },
    { case: "stored EN is not a code", stored: "EN", language: "es-ES", expected: "es" },
    { case: "stored empty text", stored: "", language: "zh-CN", expected: "zh" },
  ])("$case gives $expected", async ({ stored, language, expected }) => {
    const { i18n, root, written } = await loadI18n({ stored, language });
    expect(i18n.currentLocale()).toBe(expected);
    expect(root.lang).toBe(expected);
    expect(written).toEqual([]);
    expect(i18n.detectLocale()).toBe(expected);
  });

  it("falls back to the browser language when storage cannot be read", async () => {
    const { i18n, root } = await loadI18n({ failingStorage: true, language: "zh-Hans" });
    expect(i18n.currentLocale()).toBe("zh");
    expect(root.lang).toBe("zh");
  });

  it("loads without any storage, browser language or document", async () => {
    for (const name of ["localStorage", "navigator", "document"]) vi.stubGlobal(name, undefined);
    vi.resetModules();
    const i18n: I18n = await import("../../ui/i18n");
    expect(i18n.currentLocale()).toBe("ja");
    i18n.setLocale("es");
    expect(i18n.translate("status.saved")).toBe("Guardado");
  });
});

describe("translate", () => {
  it("fills placeholders in the language in force", async () => {
    const { i18n } = await loadI18n({ language: "ja" });
    const summary = { count: "1000+", files: 12 };
    expect(i18n.translate("sidebar.summary", summary)).toBe("1000+ 件 / 12 ファイル");
    i18n.setLocale("en");
    expect(i18n.translate("sidebar.summary", summary)).toBe("1000+ hits / 12 files");
    expect(i18n.translate("status.zoom", { n: 125 })).toBe("Zoom 125%");
  });

  it("puts the path on its own line after the sentence", async () => {
    const { i18n } = await loadI18n({ language: "ja" });
    const path = "C:\\docs\\a.md";
    expect(i18n.translate("error.openFailed", { path })).toBe(
      `ファイルを開けませんでした（移動または削除された可能性があります）:\n${path}`,
    );
    i18n.setLocale("en");
    expect(i18n.translate("error.openFailed", { path })).toBe(
      `Could not open the file (it may have been moved or deleted):\n${path}`,
    );
  });

  it("leaves unfilled placeholders and ignores values with no placeholder", async () => {
    const { i18n } = await loadI18n({ language: "en" });
    expect(i18n.translate("status.caret", { line: 3 })).toBe("Ln 3, Col {col}");
    expect(i18n.translate("status.caret")).toBe("Ln {line}, Col {col}");
    expect(i18n.translate("status.saved", { n: 1 })).toBe("Saved");
    expect(i18n.translate("status.page", { cur: 2, total: 5, extra: "x" })).toBe("Page 2 / 5");
  });

  it.each([
    "C:\\Users\\$USER\\notes.md",
    "$&",
    "$1 and $2",
    "$$",
    "$`before",
    "after$'",
    "$<name>",
    "\\n\\t\\\\",
    "{path}",
  ])("inserts the value %j literally", async (value) => {
    const { i18n } = await loadI18n({ language: "en" });
    expect(i18n.translate("sidebar.confirmTrash", { name: value })).toBe(`Move "${value}" to the Recycle Bin?`);
    expect(i18n.translate("fs.exportTitle", { name: value })).toBe(`Export as ${value}`);
  });

  it("does not fill placeholders that a value brings along", async () => {
    const { i18n } = await loadI18n({ language: "en" });
    expect(i18n.translate("status.caret", { line: "{col}", col: 7 })).toBe("Ln {col}, Col 7");
    expect(i18n.translate("status.caret", { col: "{line}", line: 7 })).toBe("Ln 7, Col {line}");
  });

  it("shows an unknown key as its own name", async () => {
    const { i18n } = await loadI18n();
    for (const key of ["no.such.key", "menu", "toString", "constructor", "__proto__"]) {
      expect(i18n.translate(key as never)).toBe(key);
      expect(i18n.translate(key as never, { n: 1 })).toBe(key);
    }
  });

  it("falls back to Japanese for a language the table lacks", async () => {
    const { i18n } = await loadI18n({ language: "en" });
    i18n.setLocale("fr" as never);
    expect(i18n.translate("status.saved")).toBe(i18n.messages["status.saved"].ja);
    expect(i18n.translate("status.zoom", { n: 90 })).toBe("ズーム 90%");
  });
});

describe("switching the language", () => {
  it("records the choice, mirrors it to storage and root, then tells listeners in order", async () => {
    const { i18n, root, written } = await loadI18n({ language: "ja" });
    const calls: string[] = [];
    i18n.subscribeLocale(() => calls.push(`first:${i18n.currentLocale()}:${root.lang}`));
    i18n.subscribeLocale(() => calls.push(`second:${i18n.translate("status.saved")}`));

    i18n.setLocale("zh");

    expect(i18n.currentLocale()).toBe("zh");
    expect(root.lang).toBe("zh");
    expect(written).toEqual([["locale", "zh"]]);
    expect(calls).toEqual(["first:zh:zh", "second:已保存"]);
  });

  it("does nothing when the language in force is chosen again", async () => {
    const { i18n, root, written } = await loadI18n({ stored: "es" });
    const listener = vi.fn();
    i18n.subscribeLocale(listener);
    root.lang = "marker";

    i18n.setLocale("es");

    expect(written).toEqual([]);
    expect(listener).not.toHaveBeenCalled();
    expect(root.lang).toBe("marker");
  });

  it("still switches when storage refuses the write", async () => {
    const { i18n, root } = await loadI18n({ failingStorage: true, language: "ja" });
    const listener = vi.fn();
    i18n.subscribeLocale(listener);

    expect(() => i18n.setLocale("en")).not.toThrow();

    expect(i18n.currentLocale()).toBe("en");
    expect(root.lang).toBe("en");
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it("stops calling a listener once removed, without disturbing the others", async () => {
    const { i18n } = await loadI18n({ language: "ja" });
    const calls: string[] = [];
    let removeSecond = () => {};
    i18n.subscribeLocale(() => {
      calls.push("first");
      removeSecond();
    });
    removeSecond = i18n.subscribeLocale(() => calls.push("second"));
    i18n.subscribeLocale(() => calls.push("third"));

    i18n.setLocale("en");
    i18n.setLocale("es");

    expect(calls).toEqual(["first", "second", "third", "first", "third"]);
  });

  it("keeps a listener subscribed twice until each subscription is removed", async () => {
    const { i18n } = await loadI18n({ language: "ja" });
    const listener = vi.fn();
    const removeFirst = i18n.subscribeLocale(listener);
    const removeSecond = i18n.subscribeLocale(listener);

    removeFirst();
    i18n.setLocale("en");
    expect(listener).toHaveBeenCalledTimes(1);

    removeSecond();
    i18n.setLocale("es");
    expect(listener).toHaveBeenCalledTimes(1);
  });
});
