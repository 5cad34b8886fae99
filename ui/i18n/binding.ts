import { useSyncExternalStore } from "react";
import { currentLocale, setLocale, subscribeLocale } from "./localeState";
import type { Locale } from "./locales";
import { translate } from "./translate";

export interface LocaleBinding {
  readonly t: typeof translate;
  readonly locale: Locale;
  readonly setLocale: (locale: Locale) => void;
}

/**
 * The texts of a component: subscribes it to the language, so every switch
 * draws it again with the new texts.
 */
export function localeBinding(): LocaleBinding {
  const locale = useSyncExternalStore(subscribeLocale, currentLocale);
  return { t: translate, locale, setLocale };
}
