export const LOCALES = ["ja", "en", "es", "zh"] as const;

export type Locale = (typeof LOCALES)[number];

/** Each language under its own name, so a reader can find theirs whatever is shown. */
export const LOCALE_NAMES: Readonly<Record<Locale, string>> = {
  ja: "日本語",
  en: "English",
  es: "Español",
  zh: "中文",
};

/** One interface text in every language. */
export type LocaleTexts = Readonly<Record<Locale, string>>;

export function isLocale(value: unknown): value is Locale {
  return (LOCALES as readonly unknown[]).includes(value);
}
