import type { LocaleTexts } from "../locales";

// The tab strip and the window buttons of the title bar.
export const chromeMessages = {
  "tab.close": {
    ja: "閉じる",
    en: "Close",
    es: "Cerrar",
    zh: "关闭",
  },
  "tab.new": {
    ja: "新規タブ",
    en: "New tab",
    es: "Nueva pestaña",
    zh: "新标签页",
  },
  "tab.newTitle": {
    ja: "新規タブ（{key}）",
    en: "New tab ({key})",
    es: "Nueva pestaña ({key})",
    zh: "新标签页（{key}）",
  },

  "win.minimize": {
    ja: "最小化",
    en: "Minimize",
    es: "Minimizar",
    zh: "最小化",
  },
  "win.maximize": {
    ja: "最大化",
    en: "Maximize",
    es: "Maximizar",
    zh: "最大化",
  },
  "win.restore": {
    ja: "元に戻す",
    en: "Restore",
    es: "Restaurar",
    zh: "还原",
  },
} satisfies Record<string, LocaleTexts>;
