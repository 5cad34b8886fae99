import { localStore } from "../platform";
import { isLocale, type Locale } from "./locales";

const STORAGE_KEY = "locale";

// Storage may be missing or refuse access (a sandboxed or private view);
// either way the language still works for the rest of the run.
function readStoredLocale(): string | null {
  try {
    return localStore()?.getItem(STORAGE_KEY) ?? null;
  } catch {
    return null;
  }
}

function storeLocale(locale: Locale): void {
  try {
    localStore()?.setItem(STORAGE_KEY, locale);
  } catch {
    // Not remembered for the next start; nothing else depends on it.
  }
}

function mirrorToRoot(locale: Locale): void {
  const root = globalThis.document?.documentElement;
  if (root) root.lang = locale;
}

function localeOfLanguageTag(tag: string): Locale {
  const lower = (tag || "ja").toLowerCase();
  for (const locale of ["ja", "es", "zh", "en"] as const) {
    if (lower.startsWith(locale)) return locale;
  }
  return "ja";
}

/**
 * The language to start in: the one chosen last, else the browser's, else
 * Japanese. Marks the document root with it but stores nothing, so an
 * unchosen language keeps following the browser.
 */
export function detectLocale(): Locale {
  const stored = readStoredLocale();
  const locale = isLocale(stored) ? stored : localeOfLanguageTag(globalThis.navigator?.language ?? "");
  mirrorToRoot(locale);
  return locale;
}

let current: Locale = detectLocale();
let listeners: readonly (() => void)[] = [];

export function currentLocale(): Locale {
  return current;
}

export function setLocale(locale: Locale): void {
  if (locale === current) return;
  current = locale;
  storeLocale(locale);
  mirrorToRoot(locale);
  for (const listener of listeners) listener();
}

/** Calls `listener` after every change of language; returns its removal. */
export function subscribeLocale(listener: () => void): () => void {
  const entry = () => listener();
  listeners = [...listeners, entry];
  return () => {
    listeners = listeners.filter((other) => other !== entry);
  };
}
