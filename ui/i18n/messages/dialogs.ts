import type { LocaleTexts } from "../locales";

// Native message and file dialogs, and the page's own small dialogs.
export const dialogMessages = {
  "fs.allFiles": {
    ja: "すべてのファイル",
    en: "All Files",
    es: "Todos los archivos",
    zh: "所有文件",
  },
  "fs.wordDoc": {
    ja: "Word 文書",
    en: "Word Document",
    es: "Documento de Word",
    zh: "Word 文档",
  },
  "fs.exportTitle": {
    ja: "{name}で書き出し",
    en: "Export as {name}",
    es: "Exportar como {name}",
    zh: "导出为 {name}",
  },
  "fs.confirmTitle": {
    ja: "確認",
    en: "Confirm",
    es: "Confirmar",
    zh: "确认",
  },
  "fs.errorTitle": {
    ja: "エラー",
    en: "Error",
    es: "Error",
    zh: "错误",
  },

  "dialog.delete": {
    ja: "削除",
    en: "Delete",
    es: "Eliminar",
    zh: "删除",
  },

  "error.saveAsFailed": {
    ja: "名前を付けて保存に失敗",
    en: "Failed to save",
    es: "No se pudo guardar",
    zh: "保存失败",
  },
  "error.exportHtmlFailed": {
    ja: "HTMLで書き出しに失敗",
    en: "Failed to export HTML",
    es: "No se pudo exportar a HTML",
    zh: "导出 HTML 失败",
  },
  "error.exportWordFailed": {
    ja: "Wordで書き出しに失敗",
    en: "Failed to export Word",
    es: "No se pudo exportar a Word",
    zh: "导出 Word 失败",
  },
  "error.openFailed": {
    ja: "ファイルを開けませんでした（移動または削除された可能性があります）:\n{path}",
    en: "Could not open the file (it may have been moved or deleted):\n{path}",
    es: "No se pudo abrir el archivo (puede que se haya movido o eliminado):\n{path}",
    zh: "无法打开文件（可能已被移动或删除）：\n{path}",
  },

  "goto.label": {
    ja: "行へ移動（1〜{max}）",
    en: "Go to line (1–{max})",
    es: "Ir a la línea (1–{max})",
    zh: "转到行（1–{max}）",
  },
  "goto.placeholder": {
    ja: "行番号",
    en: "Line number",
    es: "Número de línea",
    zh: "行号",
  },
  "goto.go": {
    ja: "移動",
    en: "Go",
    es: "Ir",
    zh: "转到",
  },
  "goto.cancel": {
    ja: "取消",
    en: "Cancel",
    es: "Cancelar",
    zh: "取消",
  },

  "about.tagline": {
    ja: "貼るだけで、そのまま人に渡せる文書に。",
    en: "Paste it in — hand off a finished document.",
    es: "Péguelo y entregue un documento terminado.",
    zh: "粘贴进来，即成可直接交付的文档。",
  },
  "about.version": {
    ja: "バージョン {v}",
    en: "Version {v}",
    es: "Versión {v}",
    zh: "版本 {v}",
  },
  "about.privacy": {
    ja: "🔒 一切通信しません。すべてこのPC内だけで処理します。",
    en: "🔒 No network access. Everything runs locally on this PC.",
    es: "🔒 Sin acceso a la red. Todo se procesa localmente en este equipo.",
    zh: "🔒 不进行任何网络通信。所有处理都只在这台电脑上完成。",
  },
  "about.builtWith": {
    ja: "WebKitGTK・React・CodeMirror・markdown-it で作られています",
    en: "Built with WebKitGTK, React, CodeMirror and markdown-it",
    es: "Creado con WebKitGTK, React, CodeMirror y markdown-it",
    zh: "基于 WebKitGTK、React、CodeMirror 和 markdown-it 构建",
  },
  "about.close": {
    ja: "閉じる",
    en: "Close",
    es: "Cerrar",
    zh: "关闭",
  },

  "help.title": {
    ja: "Markdown の書き方",
    en: "Markdown Reference",
    es: "Referencia de Markdown",
    zh: "Markdown 语法参考",
  },
  "help.close": {
    ja: "閉じる",
    en: "Close",
    es: "Cerrar",
    zh: "关闭",
  },
  // The introduction is one sentence drawn in three runs, the middle one bold.
  "help.intro1": {
    ja: "ツールバーのボタンやショートカットを使えば、",
    en: "With the toolbar buttons and shortcuts you can format text ",
    es: "Con los botones de la barra de herramientas y los atajos puede dar formato al texto ",
    zh: "使用工具栏按钮和快捷键，",
  },
  "help.introBold": {
    ja: "記号を覚えなくても",
    en: "without memorising any symbols",
    es: "sin memorizar ningún símbolo",
    zh: "无需记住任何符号",
  },
  "help.intro2": {
    ja: "書式を付けられます。ライブ画面では記号が隠れ、仕上がりの見た目で表示されます。",
    en: ". In the live view the marks are hidden and the text looks as it will when finished.",
    es: ". En la vista en vivo las marcas se ocultan y el texto se ve tal como quedará.",
    zh: "即可设置格式。在实时视图中，标记会被隐藏，文字按最终效果显示。",
  },
  "help.colType": {
    ja: "種類",
    en: "Type",
    es: "Tipo",
    zh: "类型",
  },
  "help.colSyntax": {
    ja: "書き方",
    en: "Syntax",
    es: "Sintaxis",
    zh: "语法",
  },
  "help.colShortcut": {
    ja: "ショートカット",
    en: "Shortcut",
    es: "Atajo",
    zh: "快捷键",
  },
  "help.foot": {
    ja: "ショートカットはエディタにカーソルがあるときに使えます。",
    en: "Shortcuts work while the cursor is in the editor.",
    es: "Los atajos funcionan mientras el cursor está en el editor.",
    zh: "光标位于编辑器中时即可使用快捷键。",
  },
  "help.name.heading": {
    ja: "見出し",
    en: "Heading",
    es: "Título",
    zh: "标题",
  },
  "help.name.bold": {
    ja: "太字",
    en: "Bold",
    es: "Negrita",
    zh: "粗体",
  },
  "help.name.italic": {
    ja: "斜体",
    en: "Italic",
    es: "Cursiva",
    zh: "斜体",
  },
  "help.name.strike": {
    ja: "取り消し線",
    en: "Strikethrough",
    es: "Tachado",
    zh: "删除线",
  },
  "help.name.inlineCode": {
    ja: "インラインコード",
    en: "Inline code",
    es: "Código en línea",
    zh: "行内代码",
  },
  "help.name.codeBlock": {
    ja: "コードブロック",
    en: "Code block",
    es: "Bloque de código",
    zh: "代码块",
  },
  "help.name.bullet": {
    ja: "箇条書き",
    en: "Bulleted list",
    es: "Lista con viñetas",
    zh: "无序列表",
  },
  "help.name.numbered": {
    ja: "番号付きリスト",
    en: "Numbered list",
    es: "Lista numerada",
    zh: "有序列表",
  },
  "help.name.checklist": {
    ja: "チェックリスト",
    en: "Checklist",
    es: "Lista de tareas",
    zh: "任务列表",
  },
  "help.name.quote": {
    ja: "引用",
    en: "Quote",
    es: "Cita",
    zh: "引用",
  },
  "help.name.link": {
    ja: "リンク",
    en: "Link",
    es: "Enlace",
    zh: "链接",
  },
  "help.name.image": {
    ja: "画像",
    en: "Image",
    es: "Imagen",
    zh: "图片",
  },
  "help.name.table": {
    ja: "表",
    en: "Table",
    es: "Tabla",
    zh: "表格",
  },
  "help.name.hr": {
    ja: "区切り線",
    en: "Horizontal rule",
    es: "Línea horizontal",
    zh: "分隔线",
  },
} satisfies Record<string, LocaleTexts>;
