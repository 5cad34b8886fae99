import type { LocaleTexts } from "../locales";

// The format toolbar, its heading drop-down and the syntax bar below it.
// Button names sit under small icons, so they are kept short.
export const toolbarMessages = {
  "tbl.new": {
    ja: "新規",
    en: "New",
    es: "Nuevo",
    zh: "新建",
  },
  "tbl.open": {
    ja: "開く",
    en: "Open",
    es: "Abrir",
    zh: "打开",
  },
  "tbl.folder": {
    ja: "フォルダ",
    en: "Folder",
    es: "Carpeta",
    zh: "文件夹",
  },
  "tbl.save": {
    ja: "保存",
    en: "Save",
    es: "Guardar",
    zh: "保存",
  },
  "tbl.saveAs": {
    ja: "別名保存",
    en: "Save As",
    es: "Guardar como",
    zh: "另存为",
  },
  "tbl.print": {
    ja: "印刷",
    en: "Print",
    es: "Imprimir",
    zh: "打印",
  },
  "tbl.pdf": {
    ja: "PDF",
    en: "PDF",
    es: "PDF",
    zh: "PDF",
  },
  "tbl.html": {
    ja: "HTML",
    en: "HTML",
    es: "HTML",
    zh: "HTML",
  },
  "tbl.word": {
    ja: "Word",
    en: "Word",
    es: "Word",
    zh: "Word",
  },
  "tbl.heading": {
    ja: "見出し",
    en: "Heading",
    es: "Título",
    zh: "标题",
  },
  "tbl.bullet": {
    ja: "箇条書き",
    en: "Bullets",
    es: "Viñetas",
    zh: "项目符号",
  },
  "tbl.ordered": {
    ja: "番号付き",
    en: "Numbered",
    es: "Numerada",
    zh: "编号",
  },
  "tbl.check": {
    ja: "チェック",
    en: "Checklist",
    es: "Tareas",
    zh: "待办",
  },
  "tbl.bold": {
    ja: "太字",
    en: "Bold",
    es: "Negrita",
    zh: "粗体",
  },
  "tbl.italic": {
    ja: "斜体",
    en: "Italic",
    es: "Cursiva",
    zh: "斜体",
  },
  "tbl.strike": {
    ja: "取り消し線",
    en: "Strike",
    es: "Tachado",
    zh: "删除线",
  },
  "tbl.code": {
    ja: "コード",
    en: "Code",
    es: "Código",
    zh: "代码",
  },
  "tbl.quote": {
    ja: "引用",
    en: "Quote",
    es: "Cita",
    zh: "引用",
  },
  "tbl.link": {
    ja: "リンク",
    en: "Link",
    es: "Enlace",
    zh: "链接",
  },
  "tbl.image": {
    ja: "画像",
    en: "Image",
    es: "Imagen",
    zh: "图片",
  },
  "tbl.table": {
    ja: "表",
    en: "Table",
    es: "Tabla",
    zh: "表格",
  },
  "tbl.hr": {
    ja: "区切り線",
    en: "Divider",
    es: "Separador",
    zh: "分隔线",
  },
  "tbl.codeblock": {
    ja: "コードブロック",
    en: "Code Block",
    es: "Bloque de código",
    zh: "代码块",
  },

  "toolbar.body": {
    ja: "本文",
    en: "Body",
    es: "Normal",
    zh: "正文",
  },
  "toolbar.bodyItem": {
    ja: "本文（見出し解除）· {key}",
    en: "Body (clear heading) · {key}",
    es: "Normal (quitar título) · {key}",
    zh: "正文（取消标题）· {key}",
  },
  "toolbar.h1": {
    ja: "見出し1 · {key}",
    en: "Heading 1 · {key}",
    es: "Título 1 · {key}",
    zh: "标题 1 · {key}",
  },
  "toolbar.h2": {
    ja: "見出し2 · {key}",
    en: "Heading 2 · {key}",
    es: "Título 2 · {key}",
    zh: "标题 2 · {key}",
  },
  "toolbar.h3": {
    ja: "見出し3 · {key}",
    en: "Heading 3 · {key}",
    es: "Título 3 · {key}",
    zh: "标题 3 · {key}",
  },
  "toolbar.h4": {
    ja: "見出し4 · {key}",
    en: "Heading 4 · {key}",
    es: "Título 4 · {key}",
    zh: "标题 4 · {key}",
  },
  "toolbar.h5": {
    ja: "見出し5 · {key}",
    en: "Heading 5 · {key}",
    es: "Título 5 · {key}",
    zh: "标题 5 · {key}",
  },
  "toolbar.h6": {
    ja: "見出し6 · {key}",
    en: "Heading 6 · {key}",
    es: "Título 6 · {key}",
    zh: "标题 6 · {key}",
  },

  "tbl.withKey": {
    ja: "{label}（{key}）",
    en: "{label} ({key})",
    es: "{label} ({key})",
    zh: "{label}（{key}）",
  },

  "syntaxbar.label": {
    ja: "記法",
    en: "Syntax",
    es: "Sintaxis",
    zh: "语法",
  },
  "syntaxbar.labelTitle": {
    ja: "カーソル位置の記法（Markdown）",
    en: "Markdown at the cursor",
    es: "Markdown en la posición del cursor",
    zh: "光标处的 Markdown 语法",
  },
  "syntaxbar.placeholder": {
    ja: "ここでMarkdownを直接編集できます（Enterで確定 / Escで取消）",
    en: "Edit the Markdown here directly (Enter to apply / Esc to cancel)",
    es: "Edite aquí el Markdown directamente (Intro para aplicar / Esc para cancelar)",
    zh: "可在此直接编辑 Markdown（Enter 确认 / Esc 取消）",
  },
} satisfies Record<string, LocaleTexts>;
