import type { LocaleTexts } from "../locales";

// The sidebar: folder tree, its context menu and the folder search.
export const sidebarMessages = {
  "sidebar.openFolder": {
    ja: "フォルダを開く",
    en: "Open Folder",
    es: "Abrir carpeta",
    zh: "打开文件夹",
  },
  "sidebar.newFile": {
    ja: "新規ファイル",
    en: "New file",
    es: "Nuevo archivo",
    zh: "新建文件",
  },
  "sidebar.newFolder": {
    ja: "新規フォルダ",
    en: "New folder",
    es: "Nueva carpeta",
    zh: "新建文件夹",
  },
  "sidebar.filterTitle": {
    ja: "既定は Markdown と画像だけ。チェックするとフォルダ内の全ファイルを表示します。",
    en: "By default only Markdown and images are shown. Check to show all files in the folder.",
    es: "De forma predeterminada solo se muestran Markdown e imágenes. Márquelo para ver todos los archivos de la carpeta.",
    zh: "默认只显示 Markdown 和图片。勾选后显示文件夹中的所有文件。",
  },
  "sidebar.showOthers": {
    ja: "その他のファイルも表示",
    en: "Show other files too",
    es: "Mostrar también otros archivos",
    zh: "同时显示其他文件",
  },
  "sidebar.searchPlaceholder": {
    ja: "全文検索…",
    en: "Search…",
    es: "Buscar…",
    zh: "全文搜索…",
  },
  "sidebar.clearSearch": {
    ja: "検索をクリア",
    en: "Clear search",
    es: "Borrar búsqueda",
    zh: "清除搜索",
  },
  // Two lines of one sentence, shown while no folder is open.
  "sidebar.emptyOpen1": {
    ja: "フォルダを開くと",
    en: "Open a folder to",
    es: "Abra una carpeta para",
    zh: "打开文件夹后，",
  },
  "sidebar.emptyOpen2": {
    ja: ".md ファイルが並びます",
    en: "see your .md files here",
    es: "ver aquí sus archivos .md",
    zh: ".md 文件会列在这里",
  },
  "sidebar.noMd": {
    ja: ".md ファイルがありません",
    en: "No .md files",
    es: "No hay archivos .md",
    zh: "没有 .md 文件",
  },
  "sidebar.searching": {
    ja: "検索中…",
    en: "Searching…",
    es: "Buscando…",
    zh: "正在搜索…",
  },
  "sidebar.noMatch": {
    ja: "「{query}」に一致なし",
    en: 'No matches for "{query}"',
    es: "Sin resultados para «{query}»",
    zh: "没有与“{query}”匹配的结果",
  },
  "sidebar.summary": {
    ja: "{count} 件 / {files} ファイル",
    en: "{count} hits / {files} files",
    es: "{count} resultados / {files} archivos",
    zh: "{count} 处匹配 / {files} 个文件",
  },
  "sidebar.hitLineTitle": {
    ja: "{line} 行目",
    en: "Line {line}",
    es: "Línea {line}",
    zh: "第 {line} 行",
  },
  "sidebar.insertImageTitle": {
    ja: "クリックでこの画像を本文に挿入",
    en: "Click to insert this image",
    es: "Haga clic para insertar esta imagen",
    zh: "点击将此图片插入正文",
  },
  "sidebar.rename": {
    ja: "名前を変更",
    en: "Rename",
    es: "Cambiar nombre",
    zh: "重命名",
  },
  "sidebar.deleteToTrash": {
    ja: "削除（ごみ箱へ）",
    en: "Delete (to Recycle Bin)",
    es: "Eliminar (a la papelera de reciclaje)",
    zh: "删除（移到回收站）",
  },
  "sidebar.confirmTrash": {
    ja: "「{name}」をごみ箱へ移動しますか？",
    en: 'Move "{name}" to the Recycle Bin?',
    es: "¿Mover «{name}» a la papelera de reciclaje?",
    zh: "要将“{name}”移到回收站吗？",
  },
  "sidebar.fileNamePlaceholder": {
    ja: "ファイル名",
    en: "File name",
    es: "Nombre de archivo",
    zh: "文件名",
  },
  // Shown in place of the tree or the hits when the host could not answer.
  "sidebar.listFailed": {
    ja: "フォルダを読み込めませんでした",
    en: "The folder could not be read",
    es: "No se pudo leer la carpeta",
    zh: "无法读取该文件夹",
  },
  "sidebar.searchFailed": {
    ja: "検索できませんでした",
    en: "The search failed",
    es: "La búsqueda ha fallado",
    zh: "搜索失败",
  },
} satisfies Record<string, LocaleTexts>;
