import type { LocaleTexts } from "../locales";

// The settings dialog, top to bottom.
export const settingsMessages = {
  "settings.open": {
    ja: "設定…",
    en: "Settings…",
    es: "Configuración…",
    zh: "设置…",
  },
  "settings.title": {
    ja: "設定",
    en: "Settings",
    es: "Configuración",
    zh: "设置",
  },
  "settings.subtitle": {
    ja: "ここでの設定が既定になります（すべてこのPC内に保存）",
    en: "These become your defaults (saved locally on this PC)",
    es: "Esto será su configuración predeterminada (se guarda solo en este equipo)",
    zh: "这里的设置将成为默认值（全部保存在本机）",
  },
  "settings.secDisplay": {
    ja: "表示",
    en: "Display",
    es: "Visualización",
    zh: "显示",
  },
  "settings.secEdit": {
    ja: "編集",
    en: "Editing",
    es: "Edición",
    zh: "编辑",
  },
  "settings.secImage": {
    ja: "画像",
    en: "Images",
    es: "Imágenes",
    zh: "图片",
  },
  "settings.appTheme": {
    ja: "スタイル（配色）",
    en: "Theme",
    es: "Tema",
    zh: "主题",
  },
  "settings.lineNumbers": {
    ja: "行番号を表示",
    en: "Show line numbers",
    es: "Mostrar números de línea",
    zh: "显示行号",
  },
  "settings.wordWrap": {
    ja: "右端で折り返す",
    en: "Word wrap",
    es: "Ajuste de línea",
    zh: "自动换行",
  },
  "settings.defaultLayout": {
    ja: "既定の表示モード",
    en: "Default view mode",
    es: "Modo de vista predeterminado",
    zh: "默认视图模式",
  },
  "settings.close": {
    ja: "閉じる",
    en: "Close",
    es: "Cerrar",
    zh: "关闭",
  },
  "settings.autoSave": {
    ja: "自動保存",
    en: "Auto save",
    es: "Guardado automático",
    zh: "自动保存",
  },
  "settings.autoSaveHint": {
    ja: "編集の少し後に自動でファイルへ書き込む",
    en: "Write to the file automatically shortly after editing",
    es: "Escribe en el archivo automáticamente poco después de editar",
    zh: "编辑停止片刻后自动写入文件",
  },
  "settings.imageAsFile": {
    ja: "ファイルとして保存",
    en: "Save as file",
    es: "Guardar como archivo",
    zh: "保存为文件",
  },
  "settings.imageAsFileHint": {
    ja: "ローカルに保存し相対パスで参照",
    en: "Save locally and reference by relative path",
    es: "Se guarda localmente y se referencia con una ruta relativa",
    zh: "保存到本地并以相对路径引用",
  },
  "settings.imageEmbed": {
    ja: "埋め込み（Base64）",
    en: "Embed (Base64)",
    es: "Incrustar (Base64)",
    zh: "嵌入（Base64）",
  },
  "settings.imageEmbedHint": {
    ja: "ドキュメント内に直接埋め込む",
    en: "Embed directly in the document",
    es: "Se incrusta directamente en el documento",
    zh: "直接嵌入文档中",
  },
  "settings.subfolder": {
    ja: "サブフォルダ",
    en: "Subfolder",
    es: "Subcarpeta",
    zh: "子文件夹",
  },
  "settings.sameFolder": {
    ja: "同じフォルダ",
    en: "Same folder",
    es: "Misma carpeta",
    zh: "同一文件夹",
  },
} satisfies Record<string, LocaleTexts>;
