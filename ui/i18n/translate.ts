import { currentLocale } from "./localeState";
import type { LocaleTexts } from "./locales";
import { messages, type MessageKey } from "./messages";

// Japanese is the one text every entry is sure to have.
type Entry = Partial<LocaleTexts> & Pick<LocaleTexts, "ja">;

/** Placeholder values by name; numbers are inserted as plain digits. */
export type PlaceholderValues = Readonly<Record<string, string | number>>;

const PLACEHOLDER = /\{([^{}]+)\}/g;

// One pass over the text, so a value is never searched for placeholders of
// its own, and a replacer function, so "$" in a value is not a pattern.
function fillPlaceholders(text: string, values: PlaceholderValues): string {
  return text.replace(PLACEHOLDER, (whole, name: string) =>
    Object.hasOwn(values, name) ? String(values[name]) : whole,
  );
}

/**
 * The text of `key` in the language in force, with the given placeholders
 * filled in. An unknown key shows as itself and a missing translation as the
 * Japanese text, so a gap in the table never breaks the interface.
 */
export function translate(key: MessageKey, values?: PlaceholderValues): string {
  const entry: Entry | undefined = Object.hasOwn(messages, key) ? messages[key] : undefined;
  if (!entry) return key;
  const text = entry[currentLocale()] ?? entry.ja;
  return values ? fillPlaceholders(text, values) : text;
}
