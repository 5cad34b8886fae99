import type { LocaleTexts } from "../locales";

// Layouts, page styles, themes and other names of the view itself.
export const viewMessages = {
  "layout.live": {
    ja: "ライブ画面",
    en: "Live",
    es: "Vista en vivo",
    zh: "实时视图",
  },
  "layout.source": {
    ja: "ソース画面",
    en: "Source",
    es: "Código fuente",
    zh: "源码视图",
  },
  "layout.both": {
    ja: "ライブ＋ソース",
    en: "Live + Source",
    es: "En vivo + código",
    zh: "实时 + 源码",
  },
  "layout.sourceShort": {
    ja: "ソース",
    en: "Source",
    es: "Código",
    zh: "源码",
  },
  "layout.viewMode": {
    ja: "表示モード",
    en: "View mode",
    es: "Modo de vista",
    zh: "视图模式",
  },

  "layout.longLines": {
    ja: "この文書にはとても長い行があるため、ライブビュー・折り返し・Markdown の色分けを使わずにテキストとして表示しています。",
    en: "This document has a very long line, so it is shown as plain text: without the live view, wrapping or Markdown highlighting.",
    es: "Este documento tiene una línea muy larga, así que se muestra como texto sin formato: sin la vista en vivo, sin ajuste de línea y sin resaltado de Markdown.",
    zh: "此文档包含一行很长的内容，因此以纯文本显示：不使用实时视图、自动换行和 Markdown 高亮。",
  },

  "page.flat": {
    ja: "オフ（全幅）",
    en: "Off (full width)",
    es: "Desactivado (ancho completo)",
    zh: "关闭（全宽）",
  },
  "page.paper": {
    ja: "紙（連続）",
    en: "Paper (continuous)",
    es: "Papel (continuo)",
    zh: "纸张（连续）",
  },
  "page.a4": {
    ja: "A4 ページ（印刷と同じ幅）",
    en: "A4 pages (print width)",
    es: "Páginas A4 (ancho de impresión)",
    zh: "A4 页面（与打印同宽）",
  },

  "app.untitled": {
    ja: "無題",
    en: "Untitled",
    es: "Sin título",
    zh: "未命名",
  },
  "app.themeLight": {
    ja: "ライト",
    en: "Light",
    es: "Claro",
    zh: "浅色",
  },
  "app.themeGrey": {
    ja: "グレー",
    en: "Grey",
    es: "Gris",
    zh: "灰色",
  },
  "app.themeDark": {
    ja: "ダーク",
    en: "Dark",
    es: "Oscuro",
    zh: "深色",
  },
  "app.dividerTitle": {
    ja: "ドラッグで幅を調整",
    en: "Drag to resize",
    es: "Arrastre para cambiar el ancho",
    zh: "拖动以调整宽度",
  },

  // Keeps the English word beside each name so a reader stuck in a
  // language they cannot read still finds the way back.
  "lang.section": {
    ja: "言語 / Language",
    en: "Language",
    es: "Idioma / Language",
    zh: "语言 / Language",
  },
} satisfies Record<string, LocaleTexts>;
