export { LOCALES, LOCALE_NAMES, isLocale, type Locale, type LocaleTexts } from "./locales";
export { messages, type MessageKey } from "./messages";
export { currentLocale, detectLocale, setLocale, subscribeLocale } from "./localeState";
export { translate, type PlaceholderValues } from "./translate";
export { localeBinding, type LocaleBinding } from "./binding";
