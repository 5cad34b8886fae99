import type { LocaleTexts } from "../locales";

/// The phrases of the editor's search panel and go-to-line prompt, and the
/// template texts the editor writes into documents.
export const searchMessages = {
  "search.find": { ja: "検索", en: "Find", es: "Buscar", zh: "查找" },
  "search.replace": { ja: "置換", en: "Replace", es: "Reemplazar", zh: "替换" },
  "search.next": { ja: "次へ", en: "Next", es: "Siguiente", zh: "下一个" },
  "search.previous": { ja: "前へ", en: "Previous", es: "Anterior", zh: "上一个" },
  "search.all": { ja: "すべて", en: "All", es: "Todo", zh: "全部" },
  "search.matchCase": { ja: "大文字と小文字を区別", en: "Match case", es: "Mayúsculas y minúsculas", zh: "区分大小写" },
  "search.byWord": { ja: "単語単位", en: "Whole word", es: "Palabra completa", zh: "全字匹配" },
  "search.regexp": { ja: "正規表現", en: "Regular expression", es: "Expresión regular", zh: "正则表达式" },
  "search.replaceOne": { ja: "置換", en: "Replace", es: "Reemplazar", zh: "替换" },
  "search.replaceAll": { ja: "すべて置換", en: "Replace all", es: "Reemplazar todo", zh: "全部替换" },
  "search.close": { ja: "閉じる", en: "Close", es: "Cerrar", zh: "关闭" },
  "search.currentMatch": { ja: "現在の一致", en: "Current match", es: "Coincidencia actual", zh: "当前匹配" },
  "search.onLine": { ja: "行", en: "on line", es: "en la línea", zh: "行" },
  "search.replacedMatches": {
    ja: "{count} 件を置換しました",
    en: "Replaced {count} matches",
    es: "Se reemplazaron {count} coincidencias",
    zh: "已替换 {count} 处",
  },
  "search.replacedOnLine": {
    ja: "{line} 行目の一致を置換しました",
    en: "Replaced the match on line {line}",
    es: "Se reemplazó la coincidencia de la línea {line}",
    zh: "已替换第 {line} 行的匹配",
  },
  "search.goToLine": { ja: "行へ移動", en: "Go to line", es: "Ir a la línea", zh: "转到行" },
  "search.go": { ja: "移動", en: "Go", es: "Ir", zh: "转到" },
  "editor.tableColumn": { ja: "列{n}", en: "Column {n}", es: "Columna {n}", zh: "列{n}" },
  "editor.tableCell": { ja: "セル", en: "Cell", es: "Celda", zh: "单元格" },
} satisfies Record<string, LocaleTexts>;
