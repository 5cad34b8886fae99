import { describe, expect, it, vi } from "vitest";
import { fontChoices } from "../../ui/editor/fonts";
import {
  defaultSettings,
  normalizeTheme,
  persistSettings,
  readSettingsFile,
  readStoredSettings,
  stepFontSize,
  type Settings,
  type SettingsFile,
} from "../../ui/workspace/settings";
import { settingsAfterCommand } from "../../ui/workspace/settingsCommands";
import { createSettingsStore } from "../../ui/workspace/settingsStore";
import { MemoryStorage } from "./memoryStorage";

vi.mock("../../ui/platform/host", () => ({
  invoke: () => Promise.reject(new Error("no host in unit tests")),
}));

class FakeFile implements SettingsFile {
  readonly saved: string[] = [];
  loads = 0;
  private release: () => void = () => undefined;

  constructor(
    private readonly contents: string | null | undefined | Error,
    private readonly held = false,
  ) {}

  load(): Promise<string | null | undefined> {
    this.loads++;
    const answer = () =>
      this.contents instanceof Error ? Promise.reject(this.contents) : Promise.resolve(this.contents);
    if (!this.held) return answer();
    return new Promise<void>((resolve) => (this.release = resolve)).then(answer);
  }

  finishLoad(): void {
    this.release();
  }

  save(contents: string): Promise<unknown> {
    this.saved.push(contents);
    return Promise.resolve(null);
  }
}

const withFields = (fields: Partial<Settings>): Settings => ({ ...defaultSettings, ...fields });

describe("defaultSettings", () => {
  it("holds the fourteen fields in their stored order", () => {
    expect(JSON.stringify(defaultSettings)).toBe(
      '{"imageMode":"file","imagePlacement":"subfolder","autoSave":true,"cleanAiPaste":false,' +
        '"fontFamily":"\\"Segoe UI\\", system-ui, -apple-system, sans-serif","fontSize":15,"appTheme":"grey",' +
        '"lineNumbers":false,"wordWrap":true,"sidebarWidth":240,"sidebarVisible":true,"defaultLayout":"live",' +
        '"pageStyle":"paper","paperWidth":635}',
    );
  });

  it("takes its font from the first font choice", () => {
    expect(defaultSettings.fontFamily).toBe(fontChoices[0].value);
  });
});

describe("readStoredSettings", () => {
  it("gives the defaults, grey theme included, on a first run", () => {
    expect(readStoredSettings(new MemoryStorage())).toEqual(defaultSettings);
    expect(readStoredSettings(null).appTheme).toBe("grey");
  });

  it.each([
    ["appTheme", "dark", { appTheme: "dark" }],
    ["appTheme", "", {}],
    ["appTheme", "blue", { appTheme: "light" }],
    ["lineNumbers", "1", { lineNumbers: true }],
    ["lineNumbers", "true", { lineNumbers: false }],
    ["wordWrap", "0", { wordWrap: false }],
    ["wordWrap", "no", { wordWrap: true }],
    ["wordWrap", "", { wordWrap: true }],
    ["sidebarWidth", "200px", { sidebarWidth: 200 }],
    ["sidebarWidth", "150", { sidebarWidth: 150 }],
    ["sidebarWidth", "600", { sidebarWidth: 600 }],
    ["sidebarWidth", "700", {}],
    ["sidebarWidth", "149", {}],
    ["sidebarWidth", "wide", {}],
  ])("legacy key %s = %j", (key, value, expected) => {
    expect(readStoredSettings(new MemoryStorage({ [key]: value }))).toEqual(withFields(expected));
  });

  it("lays the stored record over the legacy keys, field by field", () => {
    const storage = new MemoryStorage({
      appTheme: "dark",
      lineNumbers: "1",
      settings: JSON.stringify({ appTheme: "light", fontSize: 20 }),
    });
    expect(readStoredSettings(storage)).toEqual(withFields({ appTheme: "light", lineNumbers: true, fontSize: 20 }));
  });

  it("turns a stored theme it does not know into light", () => {
    const storage = new MemoryStorage({ settings: JSON.stringify({ appTheme: "blue" }) });
    expect(readStoredSettings(storage).appTheme).toBe("light");
  });

  it.each(["{not json", "[1, 2]", "42", "null", '"text"', "true"])(
    "ignores a stored record that is not a JSON object: %s",
    (stored) => {
      const storage = new MemoryStorage({ wordWrap: "0", settings: stored });
      expect(readStoredSettings(storage)).toEqual(withFields({ wordWrap: false }));
    },
  );

  it("keeps stored values outside the interface's ranges", () => {
    const storage = new MemoryStorage({
      settings: JSON.stringify({ fontSize: 50, sidebarWidth: 20, pageStyle: "odd" }),
    });
    expect(readStoredSettings(storage)).toEqual(withFields({ fontSize: 50, sidebarWidth: 20, pageStyle: "odd" }));
  });

  it("drops a known field stored with the wrong type", () => {
    const storage = new MemoryStorage({
      sidebarWidth: "300",
      settings: JSON.stringify({ fontSize: "20", autoSave: "no", sidebarWidth: null, imageMode: "embed" }),
    });
    expect(readStoredSettings(storage)).toEqual(withFields({ sidebarWidth: 300, imageMode: "embed" }));
  });

  it("carries unknown stored fields after the known ones, in the order read", () => {
    const storage = new MemoryStorage({ settings: '{"zeta":1,"fontSize":18,"alpha":{"nested":true}}' });
    const keys = Object.keys(readStoredSettings(storage));
    expect(keys).toEqual([...Object.keys(defaultSettings), "zeta", "alpha"]);
    expect(readStoredSettings(storage)).toMatchObject({ zeta: 1, alpha: { nested: true }, fontSize: 18 });
  });

  it("skips the rest of the legacy keys after a storage failure but still reads the record", () => {
    const storage = new MemoryStorage({
      appTheme: "dark",
      lineNumbers: "1",
      wordWrap: "0",
      sidebarWidth: "300",
      settings: JSON.stringify({ fontSize: 12 }),
    });
    storage.failingKeys.add("wordWrap");
    expect(readStoredSettings(storage)).toEqual(withFields({ appTheme: "dark", lineNumbers: true, fontSize: 12 }));
  });

  it("keeps the legacy base when the record cannot be read", () => {
    const storage = new MemoryStorage({ appTheme: "dark", settings: JSON.stringify({ appTheme: "light" }) });
    storage.failingKeys.add("settings");
    expect(readStoredSettings(storage).appTheme).toBe("dark");
  });
});

describe("readSettingsFile", () => {
  it.each([
    ["no file", null],
    ["no answer", undefined],
    ["an empty file", ""],
    ["malformed JSON", "{"],
    ["JSON that is no object", "[]"],
    ["a host error", new Error("Permission denied (os error 13)")],
  ])("gives nothing for %s", async (_name, contents) => {
    expect(await readSettingsFile(new FakeFile(contents))).toBeNull();
  });

  it("lays the file over the defaults and normalises the theme", async () => {
    const file = new FakeFile(JSON.stringify({ fontSize: 20, appTheme: "sepia", extra: "kept" }));
    expect(await readSettingsFile(file)).toEqual({ ...withFields({ fontSize: 20, appTheme: "light" }), extra: "kept" });
  });
});

describe("persistSettings", () => {
  it("writes the same compact JSON to local storage and to the file", () => {
    const storage = new MemoryStorage();
    const file = new FakeFile(null);
    const settings = { ...withFields({ fontSize: 19 }), extra: [1, 2] };
    persistSettings(settings, storage, file);
    const text = storage.items.get("settings");
    expect(text).toBe(JSON.stringify(settings));
    expect(text).not.toMatch(/\n/);
    expect(file.saved).toEqual([text]);
  });

  it("still writes the file when local storage refuses", () => {
    const storage = new MemoryStorage();
    storage.failWrites = true;
    const file = new FakeFile(null);
    persistSettings(defaultSettings, storage, file);
    expect(file.saved).toHaveLength(1);
  });

  it("swallows a failing or missing host", async () => {
    const rejecting: SettingsFile = { load: async () => null, save: () => Promise.reject(new Error("disk full")) };
    const throwing: SettingsFile = {
      load: async () => null,
      save: () => {
        throw new Error("the native host is not available");
      },
    };
    const storage = new MemoryStorage();
    expect(() => persistSettings(defaultSettings, storage, rejecting)).not.toThrow();
    expect(() => persistSettings(defaultSettings, storage, throwing)).not.toThrow();
    await Promise.resolve();
    expect(storage.items.has("settings")).toBe(true);
  });
});

describe("normalizeTheme", () => {
  it.each(["light", "grey", "dark"])("returns the same record for %s", (theme) => {
    const settings = withFields({ appTheme: theme });
    expect(normalizeTheme(settings)).toBe(settings);
  });

  it.each(["blue", "", "Dark", "GREY"])("gives a light copy for %j and leaves the input alone", (theme) => {
    const settings = withFields({ appTheme: theme });
    const normalised = normalizeTheme(settings);
    expect(normalised).toEqual(withFields({ appTheme: "light" }));
    expect(settings.appTheme).toBe(theme);
  });
});

describe("stepFontSize", () => {
  it.each([
    [15, 1, 16],
    [15, -1, 14],
    [40, 1, 40],
    [9, -1, 9],
    [50, 1, 40],
    [50, -1, 49],
    [5, -1, 9],
    [5, 1, 6],
  ] as const)("%i stepped by %i gives %i", (size, step, next) => {
    expect(stepFontSize(size, step)).toBe(next);
  });
});

describe("settingsAfterCommand", () => {
  const base = withFields({
    lineNumbers: false,
    wordWrap: true,
    sidebarVisible: true,
    autoSave: true,
    cleanAiPaste: false,
  });

  it.each([
    ["toggle_line_numbers", { lineNumbers: true }],
    ["toggle_word_wrap", { wordWrap: false }],
    ["layout_live", { defaultLayout: "live" }],
    ["layout_source", { defaultLayout: "source" }],
    ["layout_both", { defaultLayout: "both" }],
    ["app_theme_dark", { appTheme: "dark" }],
    ["app_theme_anything", { appTheme: "anything" }],
    ["font:Meiryo, sans-serif", { fontFamily: "Meiryo, sans-serif" }],
    ["font_larger", { fontSize: 16 }],
    ["font_smaller", { fontSize: 14 }],
    ["page_style:a4", { pageStyle: "a4" }],
    ["toggle_sidebar", { sidebarVisible: false }],
    ["auto_save", { autoSave: false }],
    ["toggle_clean_ai", { cleanAiPaste: true }],
    ["image_mode_embed", { imageMode: "embed" }],
    ["image_mode_file", { imageMode: "file" }],
    ["image_place_same", { imagePlacement: "sameFolder" }],
    ["image_place_subfolder", { imagePlacement: "subfolder" }],
  ])("%s", (id, changed) => {
    const next = settingsAfterCommand(base, id);
    expect(next).toEqual({ ...base, ...changed });
    expect(next).not.toBe(base);
  });

  it.each(["open_settings", "save", "recent:/home/u/a.md", "set_locale:en", "toString", "font"])(
    "leaves %s to other handlers",
    (id) => {
      expect(settingsAfterCommand(base, id)).toBeNull();
    },
  );

  it("carries unknown fields into the next record", () => {
    const withExtra = { ...base, extra: "kept" } as Settings;
    expect(settingsAfterCommand(withExtra, "toggle_word_wrap")).toMatchObject({ extra: "kept", wordWrap: false });
  });
});

describe("settings store", () => {
  it("starts from local storage and writes every change to both stores", () => {
    const storage = new MemoryStorage({ settings: JSON.stringify({ fontSize: 18 }) });
    const file = new FakeFile(null);
    const store = createSettingsStore(storage, file);
    const seen: Settings[] = [];
    store.subscribe(() => seen.push(store.get()));
    expect(store.get().fontSize).toBe(18);

    const before = store.get();
    store.update({ ...store.get(), fontSize: 19 });
    store.update({ ...store.get(), appTheme: "dark" });

    expect(before.fontSize).toBe(18);
    expect(seen.map((s) => [s.fontSize, s.appTheme])).toEqual([
      [19, "grey"],
      [19, "dark"],
    ]);
    expect(storage.json("settings")).toEqual(withFields({ fontSize: 19, appTheme: "dark" }));
    expect(file.saved.map((text) => JSON.parse(text).appTheme)).toEqual(["grey", "dark"]);
  });

  it("writes an unchanged record too", () => {
    const file = new FakeFile(null);
    const store = createSettingsStore(new MemoryStorage(), file);
    store.update(store.get());
    expect(file.saved).toHaveLength(1);
  });

  it("adopts the file over local storage and writes it to local storage only", async () => {
    const storage = new MemoryStorage({ settings: JSON.stringify({ appTheme: "dark" }) });
    const file = new FakeFile(JSON.stringify({ fontSize: 20 }));
    const store = createSettingsStore(storage, file);
    expect(store.get().appTheme).toBe("dark");

    await store.adoptSettingsFile();

    expect(store.get()).toEqual(withFields({ fontSize: 20 }));
    expect(storage.json("settings")).toEqual(withFields({ fontSize: 20 }));
    expect(file.saved).toEqual([]);
  });

  it("drops the file when the user changed something before it arrived", async () => {
    const storage = new MemoryStorage({ settings: JSON.stringify({ appTheme: "dark" }) });
    const file = new FakeFile(JSON.stringify({ fontSize: 20 }), true);
    const store = createSettingsStore(storage, file);

    const adoption = store.adoptSettingsFile();
    store.update({ ...store.get(), lineNumbers: true });
    file.finishLoad();
    await adoption;

    const userRecord = withFields({ appTheme: "dark", lineNumbers: true });
    expect(store.get()).toEqual(userRecord);
    expect(storage.json("settings")).toEqual(userRecord);
    expect(file.saved.map((text) => JSON.parse(text))).toEqual([userRecord]);
  });

  it("reads the file only once however often adoption is asked for", async () => {
    const file = new FakeFile(JSON.stringify({ fontSize: 20 }));
    const store = createSettingsStore(new MemoryStorage(), file);
    await Promise.all([store.adoptSettingsFile(), store.adoptSettingsFile()]);
    await store.adoptSettingsFile();
    expect(file.loads).toBe(1);
  });

  it.each([
    ["a failing read", new Error("Permission denied (os error 13)")],
    ["malformed JSON", "{,"],
    ["no file", null],
  ])("keeps the local-storage record after %s", async (_name, contents) => {
    const storage = new MemoryStorage({ settings: JSON.stringify({ appTheme: "dark" }) });
    const store = createSettingsStore(storage, new FakeFile(contents));
    const before = store.get();
    await store.adoptSettingsFile();
    expect(store.get()).toBe(before);
    expect(storage.json("settings")).toEqual({ appTheme: "dark" });
  });

  it("writes unknown stored fields back on the next change", () => {
    const storage = new MemoryStorage({ settings: '{"fontSize":16,"futureOption":{"a":1}}' });
    const file = new FakeFile(null);
    const store = createSettingsStore(storage, file);
    store.update({ ...store.get(), wordWrap: false });
    const written = file.saved[0];
    expect(Object.keys(JSON.parse(written))).toEqual([...Object.keys(defaultSettings), "futureOption"]);
    expect(JSON.parse(written)).toMatchObject({ futureOption: { a: 1 }, fontSize: 16, wordWrap: false });
    expect(storage.items.get("settings")).toBe(written);
  });

  it("stops telling a listener once it unsubscribes", () => {
    const store = createSettingsStore(new MemoryStorage(), new FakeFile(null));
    const listener = vi.fn();
    const unsubscribe = store.subscribe(listener);
    store.update(store.get());
    unsubscribe();
    store.update(store.get());
    expect(listener).toHaveBeenCalledTimes(1);
  });
});
