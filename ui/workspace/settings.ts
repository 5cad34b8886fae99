// The user's preferences: one flat record, never changed in place. Each
// change is a new record, so fields written by another version of the program
// are carried along and written back untouched.

import type { MessageKey } from "../i18n";
import { fontChoices } from "../editor";
import { invoke, localStore } from "../platform";

export interface Settings {
  /** "file" or "embed". */
  readonly imageMode: string;
  /** "subfolder" or "sameFolder". */
  readonly imagePlacement: string;
  readonly autoSave: boolean;
  readonly cleanAiPaste: boolean;
  /** A CSS font-family list. */
  readonly fontFamily: string;
  /** CSS pixels; the interface keeps it within 9 to 40. */
  readonly fontSize: number;
  /** "light", "grey" or "dark". */
  readonly appTheme: string;
  readonly lineNumbers: boolean;
  readonly wordWrap: boolean;
  readonly sidebarWidth: number;
  readonly sidebarVisible: boolean;
  /** The view mode in force: "live", "source" or "both". */
  readonly defaultLayout: string;
  /** "flat", "paper" or "a4". */
  readonly pageStyle: string;
  readonly paperWidth: number;
}

// Key order here is the key order of the stored JSON.
export const defaultSettings: Settings = Object.freeze({
  imageMode: "file",
  imagePlacement: "subfolder",
  autoSave: true,
  cleanAiPaste: false,
  fontFamily: fontChoices[0].value,
  fontSize: 15,
  appTheme: "grey",
  lineNumbers: false,
  wordWrap: true,
  sidebarWidth: 240,
  sidebarVisible: true,
  defaultLayout: "live",
  pageStyle: "paper",
  paperWidth: 635,
});

export interface SettingsChoice {
  readonly id: string;
  readonly labelKey: MessageKey;
}

export const themeChoices: readonly SettingsChoice[] = [
  { id: "light", labelKey: "app.themeLight" },
  { id: "grey", labelKey: "app.themeGrey" },
  { id: "dark", labelKey: "app.themeDark" },
];

export const layoutChoices: readonly SettingsChoice[] = [
  { id: "live", labelKey: "layout.live" },
  { id: "source", labelKey: "layout.source" },
  { id: "both", labelKey: "layout.both" },
];

export const pageStyleChoices: readonly SettingsChoice[] = [
  { id: "flat", labelKey: "page.flat" },
  { id: "paper", labelKey: "page.paper" },
  { id: "a4", labelKey: "page.a4" },
];

export const minFontSize = 9;
export const maxFontSize = 40;

/** One step of the font-size stepper and menu; a stored size out of range comes back in on the first step. */
export function stepFontSize(size: number, step: 1 | -1): number {
  return step > 0 ? Math.min(maxFontSize, size + 1) : Math.max(minFontSize, size - 1);
}

export function normalizeTheme(settings: Settings): Settings {
  return themeChoices.some((theme) => theme.id === settings.appTheme) ? settings : { ...settings, appTheme: "light" };
}

/**
 * Lays the fields of stored JSON over `base`. A known field is taken only with
 * the type of its default, so a damaged file cannot put text where a number
 * belongs; unknown fields are kept in the order they were read. Null when the
 * text is not a JSON object.
 */
export function mergeStoredSettings(base: Settings, json: string): Settings | null {
  let stored: unknown;
  try {
    stored = JSON.parse(json);
  } catch {
    return null;
  }
  if (typeof stored !== "object" || stored === null || Array.isArray(stored)) return null;
  const merged: Record<string, unknown> = { ...base };
  for (const [key, value] of Object.entries(stored)) {
    const known = Object.hasOwn(defaultSettings, key);
    if (!known || typeof value === typeof defaultSettings[key as keyof Settings]) merged[key] = value;
  }
  return merged as unknown as Settings;
}

export function serializeSettings(settings: Settings): string {
  return JSON.stringify(settings);
}

export type SettingsStorage = Pick<Storage, "getItem" | "setItem">;

export interface SettingsFile {
  load(): Promise<string | null | undefined>;
  save(contents: string): Promise<unknown>;
}

export const storageKey = "settings";

export const hostSettingsFile: SettingsFile = {
  load: () => invoke("load_settings_file"),
  save: (contents) => invoke("save_settings_file", { contents }),
};

/** The start-up record from local storage alone; synchronous so the first paint has it. */
export function readStoredSettings(storage: SettingsStorage | null = localStore()): Settings {
  if (!storage) return defaultSettings;
  const base = withLegacyKeys(defaultSettings, storage);
  let stored: string | null = null;
  try {
    stored = storage.getItem(storageKey);
  } catch {
    // Unreadable storage leaves the legacy base.
  }
  return normalizeTheme((stored && mergeStoredSettings(base, stored)) || base);
}

// Older versions kept a few preferences under keys of their own. They are
// only read, as a base that the "settings" record overrides.
function withLegacyKeys(settings: Settings, storage: SettingsStorage): Settings {
  const legacy: { -readonly [K in keyof Settings]?: Settings[K] } = {};
  try {
    const theme = storage.getItem("appTheme");
    if (theme) legacy.appTheme = theme;
    const lineNumbers = storage.getItem("lineNumbers");
    if (lineNumbers !== null) legacy.lineNumbers = lineNumbers === "1";
    const wordWrap = storage.getItem("wordWrap");
    if (wordWrap !== null) legacy.wordWrap = wordWrap !== "0";
    const width = Number.parseInt(storage.getItem("sidebarWidth") ?? "", 10);
    if (Number.isFinite(width) && width >= 150 && width <= 600) legacy.sidebarWidth = width;
  } catch {
    // A storage failure skips the rest of the legacy keys.
  }
  return { ...settings, ...legacy };
}

/**
 * The settings file laid over the defaults (not over local storage), or null
 * when there is no file or it cannot be read or parsed.
 */
export async function readSettingsFile(file: SettingsFile = hostSettingsFile): Promise<Settings | null> {
  let text: string | null | undefined;
  try {
    text = await file.load();
  } catch {
    return null;
  }
  if (!text) return null;
  const merged = mergeStoredSettings(defaultSettings, text);
  return merged && normalizeTheme(merged);
}

/** Writes both stores; failures are dropped, since the change itself stays in force. */
export function persistSettings(
  settings: Settings,
  storage: SettingsStorage | null = localStore(),
  file: SettingsFile = hostSettingsFile,
): void {
  const text = serializeSettings(settings);
  writeStorage(storage, text);
  try {
    file.save(text).catch(() => undefined);
  } catch {
    // The host bridge may be missing altogether; local storage still has the change.
  }
}

export function writeStorage(storage: SettingsStorage | null, text: string): void {
  try {
    storage?.setItem(storageKey, text);
  } catch {
    // A full or blocked storage is skipped; the settings file still has the record.
  }
}
