import type { LocaleTexts } from "../locales";

// The status bar and its encoding chooser.
export const statusMessages = {
  "status.converting": {
    ja: "貼り付けを変換中…",
    en: "Converting the paste…",
    es: "Convirtiendo lo pegado…",
    zh: "正在转换粘贴内容…",
  },
  "status.opening": {
    ja: "{name} を開いています… {percent}%",
    en: "Opening {name}… {percent}%",
    es: "Abriendo {name}… {percent} %",
    zh: "正在打开 {name}… {percent}%",
  },
  "status.saving": {
    ja: "保存中…",
    en: "Saving…",
    es: "Guardando…",
    zh: "正在保存…",
  },
  "status.unsaved": {
    ja: "未保存",
    en: "Unsaved",
    es: "Sin guardar",
    zh: "未保存",
  },
  "status.saved": {
    ja: "保存済み",
    en: "Saved",
    es: "Guardado",
    zh: "已保存",
  },
  "status.saveFailed": {
    ja: "保存に失敗",
    en: "Save failed",
    es: "Error al guardar",
    zh: "保存失败",
  },
  "status.noTarget": {
    ja: "保存先が未設定",
    en: "No save location",
    es: "Sin ubicación de guardado",
    zh: "未设置保存位置",
  },
  "status.zoom": {
    ja: "ズーム {n}%",
    en: "Zoom {n}%",
    es: "Zoom {n}%",
    zh: "缩放 {n}%",
  },
  "status.zoomTitle": {
    ja: "本文の拡大率（Ctrl＋ホイール）",
    en: "Text zoom (Ctrl+Wheel)",
    es: "Zoom del texto (Ctrl+rueda)",
    zh: "正文缩放（Ctrl+滚轮）",
  },
  "status.caret": {
    ja: "{line} 行 : {col} 列",
    en: "Ln {line}, Col {col}",
    es: "Lín. {line}, col. {col}",
    zh: "第 {line} 行，第 {col} 列",
  },
  "status.count": {
    ja: "{chars} 文字 · {words} 語",
    en: "{chars} chars · {words} words",
    es: "{chars} caracteres · {words} palabras",
    zh: "{chars} 字符 · {words} 词",
  },
  "status.countTitle": {
    ja: "文字数・単語数",
    en: "Characters / words",
    es: "Caracteres / palabras",
    zh: "字符数 / 词数",
  },
  "status.selCountTitle": {
    ja: "選択中の文字数",
    en: "Selected characters",
    es: "Caracteres seleccionados",
    zh: "已选字符数",
  },
  "status.selection": {
    ja: "選択 {n}",
    en: "Selected {n}",
    es: "Seleccionados: {n}",
    zh: "已选 {n}",
  },
  "status.page": {
    ja: "{cur} / {total} ページ",
    en: "Page {cur} / {total}",
    es: "Página {cur} / {total}",
    zh: "第 {cur} / {total} 页",
  },

  "enc.title": {
    ja: "文字コード・改行コードを変更",
    en: "Change encoding and line endings",
    es: "Cambiar codificación y fin de línea",
    zh: "更改编码和换行符",
  },
  "enc.encoding": {
    ja: "文字コード",
    en: "Encoding",
    es: "Codificación",
    zh: "编码",
  },
  "enc.utf8bom": {
    ja: "UTF-8 (BOM 付き)",
    en: "UTF-8 (with BOM)",
    es: "UTF-8 (con BOM)",
    zh: "UTF-8（带 BOM）",
  },
  "enc.eol": {
    ja: "改行コード",
    en: "Line endings",
    es: "Fin de línea",
    zh: "换行符",
  },
  "enc.lf": {
    ja: "LF（Unix / Mac）",
    en: "LF (Unix / Mac)",
    es: "LF (Unix / Mac)",
    zh: "LF（Unix / Mac）",
  },
  "enc.crlf": {
    ja: "CRLF（Windows）",
    en: "CRLF (Windows)",
    es: "CRLF (Windows)",
    zh: "CRLF（Windows）",
  },
} satisfies Record<string, LocaleTexts>;
